// The vector table on the chip: the linker script puts it where VTOR points.
#include "targets/stm32u5/startup.h"

extern "C" void startup_port_vector_table(void) {}
