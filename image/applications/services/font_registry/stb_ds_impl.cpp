// The one instance of the stb_ds implementation; its memory comes from the
// image's heap through malloc/realloc/free.
#define STB_DS_IMPLEMENTATION
#include <stb/stb_ds.h>
