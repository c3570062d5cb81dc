#include "targets/hal/quor_hal_flash.h"

#include <string.h>

#include "core/check.h"
#include "core/critical.h"
#include "lib/toolbox/timers.h"
#include "targets/stm32u5/reg.h"

#define FLASH_BASE_ADDRESS 0x08000000u
#define FLASH_PAGE_SIZE 8192u
#define FLASH_SIZE_REGISTER 0x0BFA07A0u
#define FLASH_SIZE_ABSENT_END (FLASH_BASE_ADDRESS + 0x400000u)
#define FLASH_OTP_BASE 0x0BFA0000u
#define FLASH_OTP_BLOCK_SIZE 0x80u

// Controller registers (non-secure alias).
#define FLASH_R_BASE 0x40022000u
#define FLASH_NSKEYR (FLASH_R_BASE + 0x08u)
#define FLASH_OPTKEYR (FLASH_R_BASE + 0x10u)
#define FLASH_NSSR (FLASH_R_BASE + 0x20u)
#define FLASH_NSCR (FLASH_R_BASE + 0x28u)
#define FLASH_OPTR (FLASH_R_BASE + 0x40u)

#define FLASH_SR_EOP (1u << 0)
#define FLASH_SR_OPERR (1u << 1)
#define FLASH_SR_WRPERR (1u << 4)
#define FLASH_SR_PGSERR (1u << 7)
#define FLASH_SR_ERRORS 0xFAu
#define FLASH_SR_OPTWERR (1u << 13)
#define FLASH_SR_BSY (1u << 16)
#define FLASH_SR_WDW (1u << 17)

#define FLASH_CR_PG (1u << 0)
#define FLASH_CR_PER (1u << 1)
#define FLASH_CR_PNB_POS 3u
#define FLASH_CR_PNB_MASK (0xFFu << FLASH_CR_PNB_POS)
#define FLASH_CR_BKER (1u << 11)
#define FLASH_CR_BWR (1u << 14)
#define FLASH_CR_STRT (1u << 16)
#define FLASH_CR_OPTSTRT (1u << 17)
#define FLASH_CR_OBL_LAUNCH (1u << 27)
#define FLASH_CR_OPTLOCK (1u << 30)
#define FLASH_CR_LOCK (1u << 31)

#define FLASH_OPTR_PA15_PUPEN (1u << 28)

#define FLASH_KEY1 0x45670123u
#define FLASH_KEY2 0xCDEF89ABu
#define FLASH_OPTKEY1 0x08192A3Bu
#define FLASH_OPTKEY2 0x4C5D6E7Fu

#define ICACHE_CR 0x40030400u
#define ICACHE_CR_CACHEINV (1u << 1)

#define FLASH_WAIT_US 1000000u
#define FLASH_ERASE_WAIT_US 3000000u
#define FLASH_BURST_SIZE 128u
#define FLASH_QUAD_WORD_SIZE 16u

static uint16_t flash_size_kib(void) {
    return quor_reg_read16(FLASH_SIZE_REGISTER);
}

static bool flash_size_present(uint16_t kib) {
    return kib != 0xFFFFu && kib != 0u;
}

static uint32_t flash_pages_per_bank(void) {
    uint16_t kib = flash_size_kib();
    return flash_size_present(kib) ? kib / 16u : 256u;
}

// Bounds of erase and program: an erased register skips the check.
static void flash_check_page(uint8_t page) {
    uint16_t kib = flash_size_kib();
    if (kib != 0xFFFFu) {
        uint32_t total = kib == 0u ? 512u : (kib / 16u) * 2u;
        quor_check(page < total);
    }
}

static uint32_t flash_sr(void) {
    return quor_reg_read32(FLASH_NSSR);
}

static void flash_wait_clear(uint32_t flags, uint32_t timeout_us, const char* message) {
    PreciseTimer timer = precise_timer_create(timeout_us);
    while (flash_sr() & flags) {
        if (precise_timer_is_expired(timer)) {
            quor_crash(message);
        }
    }
}

static void flash_clear_eop(void) {
    if (flash_sr() & FLASH_SR_EOP) {
        quor_reg_write32(FLASH_NSSR, FLASH_SR_EOP);
    }
}

// One 64-bit double-word as the controller takes it: two words in order.
static void flash_write_double_word(uint32_t address, const uint8_t* bytes) {
    uint32_t words[2];
    memcpy(words, bytes, sizeof words);
    quor_reg_write32(address, words[0]);
    quor_reg_write32(address + 4u, words[1]);
}

uint32_t quor_hal_flash_get_base(void) {
    return FLASH_BASE_ADDRESS;
}

uint32_t quor_hal_flash_get_page_size(void) {
    return FLASH_PAGE_SIZE;
}

uint32_t quor_hal_flash_get_free_end_address(void) {
    uint16_t kib = flash_size_kib();
    if (!flash_size_present(kib)) {
        return FLASH_SIZE_ABSENT_END;
    }
    return FLASH_BASE_ADDRESS + (uint32_t)(kib / 16u) * 16u * 1024u;
}

int16_t quor_hal_flash_get_page_number(uint32_t address) {
    if (address < FLASH_BASE_ADDRESS || address >= quor_hal_flash_get_free_end_address()) {
        return -1;
    }
    return (int16_t)((address - FLASH_BASE_ADDRESS) / FLASH_PAGE_SIZE);
}

void quor_hal_flash_unlock(void) {
    quor_check(quor_reg_read32(FLASH_NSCR) & FLASH_CR_LOCK);
    quor_reg_write32(FLASH_NSKEYR, FLASH_KEY1);
    quor_reg_write32(FLASH_NSKEYR, FLASH_KEY2);
    quor_check(!(quor_reg_read32(FLASH_NSCR) & FLASH_CR_LOCK));
}

void quor_hal_flash_lock(void) {
    quor_reg_set(FLASH_NSCR, FLASH_CR_LOCK);
    quor_check(quor_reg_read32(FLASH_NSCR) & FLASH_CR_LOCK);
}

void quor_hal_flash_ob_unlock(void) {
    uint32_t cr = quor_reg_read32(FLASH_NSCR);
    quor_check(!(cr & FLASH_CR_LOCK));
    quor_check(cr & FLASH_CR_OPTLOCK);
    quor_reg_write32(FLASH_OPTKEYR, FLASH_OPTKEY1);
    quor_reg_write32(FLASH_OPTKEYR, FLASH_OPTKEY2);
    quor_check(!(quor_reg_read32(FLASH_NSCR) & FLASH_CR_OPTLOCK));
}

void quor_hal_flash_erase(uint8_t page) {
    flash_check_page(page);
    QUOR_CRITICAL_ENTER();
    quor_hal_flash_unlock();
    flash_wait_clear(FLASH_SR_BSY, FLASH_WAIT_US, "BSY timeout: Erase pre-op");

    uint32_t bank_bit = 0;
    uint32_t bank_page = page;
    uint32_t per_bank = flash_pages_per_bank();
    if (flash_size_present(flash_size_kib()) && page >= per_bank) {
        bank_bit = FLASH_CR_BKER;
        bank_page = page - per_bank;
    }
    quor_reg_clear(FLASH_NSCR, FLASH_CR_PNB_MASK | FLASH_CR_BKER);
    quor_reg_set(FLASH_NSCR, bank_bit);
    quor_reg_set(FLASH_NSCR, (bank_page << FLASH_CR_PNB_POS) & FLASH_CR_PNB_MASK);
    quor_reg_set(FLASH_NSCR, FLASH_CR_PER);
    quor_reg_set(FLASH_NSCR, FLASH_CR_STRT);

    flash_wait_clear(FLASH_SR_BSY, FLASH_ERASE_WAIT_US, "erase timeout");
    quor_check(!(flash_sr() & (FLASH_SR_OPERR | FLASH_SR_WRPERR | FLASH_SR_PGSERR)));

    quor_reg_clear(FLASH_NSCR, FLASH_CR_PER);
    quor_hal_flash_lock();
    QUOR_CRITICAL_EXIT();
}

static void flash_program_burst(uint32_t address, const uint8_t* data) {
    flash_wait_clear(FLASH_SR_BSY, FLASH_WAIT_US, "BSY timeout: Burst pre-op");
    quor_check(!(flash_sr() & FLASH_SR_WDW));
    quor_reg_write32(FLASH_NSSR, FLASH_SR_ERRORS);
    quor_reg_set(FLASH_NSCR, FLASH_CR_BWR | FLASH_CR_PG);
    for (uint32_t i = 0; i < FLASH_BURST_SIZE; i += 8u) {
        flash_write_double_word(address + i, data + i);
    }
    PreciseTimer timer = precise_timer_create(FLASH_WAIT_US);
    for (;;) {
        uint32_t sr = flash_sr();
        if ((sr & FLASH_SR_BSY) || !(sr & FLASH_SR_WDW)) {
            break;
        }
        if (precise_timer_is_expired(timer)) {
            quor_crash("BSY/WDW timeout: Burst write");
        }
    }
    flash_wait_clear(FLASH_SR_BSY, FLASH_WAIT_US, "BSY clear timeout: Burst write");
    flash_clear_eop();
    quor_check(!(flash_sr() & FLASH_SR_ERRORS));
    quor_reg_clear(FLASH_NSCR, FLASH_CR_BWR | FLASH_CR_PG);
}

// The tail of a page below one burst, 16 bytes at a time; bytes past the
// data stay 0xFF.
static void quor_hal_flash_program_quad_word_remainder(uint32_t address, const uint8_t* data,
                                                       uint16_t remaining) {
    uint8_t quad[FLASH_QUAD_WORD_SIZE];
    memset(quad, 0xFF, sizeof quad);
    uint16_t first = remaining < 8u ? remaining : 8u;
    memcpy(quad, data, first);
    if (remaining > 8u) {
        uint16_t second = remaining - 8u < 8u ? remaining - 8u : 8u;
        memcpy(quad + 8, data + 8, second);
    }
    flash_wait_clear(FLASH_SR_BSY, FLASH_WAIT_US, "BSY timeout: QW pre-write");
    if (flash_sr() & FLASH_SR_WDW) {
        quor_reg_write32(FLASH_NSSR, 0xFBu);
        flash_wait_clear(FLASH_SR_WDW, FLASH_WAIT_US, "WDW timeout: QW pre-write");
    }
    quor_reg_write32(FLASH_NSSR, FLASH_SR_ERRORS);
    quor_reg_set(FLASH_NSCR, FLASH_CR_PG);
    flash_write_double_word(address, quad);
    flash_write_double_word(address + 8u, quad + 8);
    flash_wait_clear(FLASH_SR_WDW, FLASH_WAIT_US, "WDW timeout: QW write");
    flash_wait_clear(FLASH_SR_BSY, FLASH_WAIT_US, "BSY clear timeout: QW write");
    flash_clear_eop();
    if (flash_sr() & FLASH_SR_ERRORS) {
        quor_crash("error: QW write");
    }
    quor_reg_clear(FLASH_NSCR, FLASH_CR_PG);
}

void quor_hal_flash_program_page(const uint8_t page, const uint8_t* data, uint16_t length) {
    flash_check_page(page);
    quor_check(data != NULL);
    quor_check(length >= 1u && length <= FLASH_PAGE_SIZE);

    quor_hal_flash_erase(page);

    QUOR_CRITICAL_ENTER();
    quor_hal_flash_unlock();
    const uint32_t address = FLASH_BASE_ADDRESS + (uint32_t)page * FLASH_PAGE_SIZE;
    uint32_t written = 0;
    for (uint32_t i = 0; i < length / FLASH_BURST_SIZE; i++) {
        flash_program_burst(address + written, data + written);
        written += FLASH_BURST_SIZE;
    }
    quor_reg_clear(FLASH_NSCR, FLASH_CR_BWR);
    while (written < length) {
        quor_hal_flash_program_quad_word_remainder(address + written, data + written,
                                                   (uint16_t)(length - written));
        written += FLASH_QUAD_WORD_SIZE;
    }
    quor_reg_clear(FLASH_NSCR, FLASH_CR_BWR | FLASH_CR_PG);
    quor_hal_flash_lock();
    // Code that ran from the old page contents must not be served from cache.
    quor_reg_set(ICACHE_CR, ICACHE_CR_CACHEINV);
    QUOR_CRITICAL_EXIT();
}

void quor_hal_flash_init(void) {
    if (!(quor_reg_read32(FLASH_OPTR) & FLASH_OPTR_PA15_PUPEN)) {
        return;
    }
    PreciseTimer deadline = precise_timer_create(FLASH_WAIT_US);
    QUOR_CRITICAL_ENTER();
    while (flash_sr() & FLASH_SR_BSY) {
        if (precise_timer_is_expired(deadline)) {
            quor_crash("BSY timeout");
        }
    }
    quor_hal_flash_unlock();
    quor_hal_flash_ob_unlock();
    quor_reg_clear(FLASH_OPTR, FLASH_OPTR_PA15_PUPEN);
    quor_reg_set(FLASH_NSCR, FLASH_CR_OPTSTRT);
    while (flash_sr() & FLASH_SR_BSY) {
        if (precise_timer_is_expired(deadline)) {
            quor_crash("BSY timeout: programming option bytes");
        }
    }
    quor_check(!(flash_sr() & (FLASH_SR_OPTWERR | FLASH_SR_PGSERR)));
    // The reload resets the device with the new option in effect.
    quor_reg_set(FLASH_NSCR, FLASH_CR_OBL_LAUNCH);
    quor_hal_flash_lock();
    QUOR_CRITICAL_EXIT();
    quor_check(!(quor_reg_read32(FLASH_OPTR) & FLASH_OPTR_PA15_PUPEN));
}

uint32_t quor_hal_flash_otp_get_block_address(QuorHalFlashOtpBlock block) {
    quor_check(block >= QuorHalOtpBlockOtp1 && block <= QuorHalOtpBlockOtp4);
    return FLASH_OTP_BASE + ((uint32_t)block - 1u) * FLASH_OTP_BLOCK_SIZE;
}

void quor_hal_flash_read(uint32_t address, uint8_t* data, size_t length) {
    size_t i = 0;
    // Whole words where aligned: one bus access each instead of four.
    for (; (address + i) % 4 == 0 && i + 4 <= length; i += 4) {
        uint32_t word = quor_reg_read32(address + i);
        memcpy(data + i, &word, 4);
    }
    for (; i < length; i++) {
        data[i] = quor_reg_read8(address + i);
    }
}
