// Memory protection: a no-access guard over the first MiB, the backup SRAM as
// plain never-executable memory, and a read-only guard at the bottom of the
// running task's stack.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    QuorHalMpuRegionNull = 0,
    QuorHalMpuRegionStack = 1,
    QuorHalMpuRegionBkpSram = 2,
} QuorHalMpuRegion;

typedef enum {
    QuorHalMpuAttributesIdxNull = 0,
    QuorHalMpuAttributesIdxStack = 1,
    QuorHalMpuAttributesIdxBkpSram = 2,
} QuorHalMpuAttributesIdx;

void quor_hal_mpu_init_early(void);
void quor_hal_mpu_enable(void);
void quor_hal_mpu_disable(void);
// Address and size are multiples of 32 and size is not 0 (asserted).
void quor_hal_mpu_protect_no_access(QuorHalMpuRegion region, uint32_t address, uint32_t size);
void quor_hal_mpu_protect_read_only(QuorHalMpuRegion region, uint32_t address, uint32_t size);
void quor_hal_mpu_configure_bkpsram(QuorHalMpuRegion region, uint32_t address, uint32_t size);
// Called by the kernel on every switch with the lowest address of the incoming
// task's stack: the first 32-byte granule from there becomes read-only.
void quor_hal_mpu_set_stack_protection(uint32_t* stack_pointer);

#ifdef __cplusplus
}
#endif
