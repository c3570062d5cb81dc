// The reset handler of the simulated device: the C runtime has already
// prepared memory and the stack.
#include "targets/board/main.h"
#include "targets/stm32u5/startup.h"

extern "C" {

void Reset_Handler(void) {
    SystemInit();
    main();
    for (;;) {
    }
}
}
