// Internal flash: geometry, page erase and programming, lock control, the
// start-up option correction and the OTP block addresses. Controller errors
// and time-outs stop the system; nothing here returns a failure.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    QuorHalOtpBlockOtp1 = 1,
    QuorHalOtpBlockOtp2 = 2,
    QuorHalOtpBlockOtp3 = 3,
    QuorHalOtpBlockOtp4 = 4,
} QuorHalFlashOtpBlock;

uint32_t quor_hal_flash_get_base(void);
uint32_t quor_hal_flash_get_page_size(void);
uint32_t quor_hal_flash_get_free_end_address(void);
// -1 below the base or at or beyond the end of the flash.
int16_t quor_hal_flash_get_page_number(uint32_t address);

void quor_hal_flash_erase(uint8_t page);
// Erases the page, then writes length (1..8192) bytes at its start; the
// rest of the last 16-byte row reads 0xFF.
void quor_hal_flash_program_page(const uint8_t page, const uint8_t* data, uint16_t length);

// Reads length bytes of the array from address (memory-mapped on the chip).
void quor_hal_flash_read(uint32_t address, uint8_t* data, size_t length);

// Clears PA15_PUPEN when set; the option reload resets the device.
void quor_hal_flash_init(void);

void quor_hal_flash_unlock(void);
void quor_hal_flash_lock(void);
void quor_hal_flash_ob_unlock(void);

uint32_t quor_hal_flash_otp_get_block_address(QuorHalFlashOtpBlock block);

#ifdef __cplusplus
}
#endif
