#include "targets/hal/quor_hal_version.h"

#include <string.h>

#include "core/log.h"
#include "core/print.h"
#include "lib/version/version.h"
#include "targets/hal/quor_hal_flash.h"
#include "targets/stm32u5/reg.h"

#define TAG "QuorHalVersion"

#define UID_BASE 0x0BFA0700u
#define UID_SIZE 12u
// The target this image is built for.
#define QUOR_HAL_VERSION_IMAGE_TARGET 21u

static_assert(sizeof(Otp1Data) == 26, "OTP1 record layout");
static_assert(sizeof(Otp2Data) == 10, "OTP2 record layout");
static_assert(sizeof(Otp3Data) == 61, "OTP3 record layout");
static_assert(sizeof(Otp4Data) == 128, "OTP4 record layout");

static QuorHalVersionState quor_hal_version_state;

// OTP is memory on the chip and a model on the host: always go through the
// register accessor, byte by byte.
static void otp_read(uint32_t address, void* out, size_t size) {
    uint8_t* bytes = (uint8_t*)out;
    for (size_t i = 0; i < size; i++) {
        bytes[i] = quor_reg_read8(address + (uint32_t)i);
    }
}

static uint32_t otp_get_block(QuorHalFlashOtpBlock block) {
    return quor_hal_flash_otp_get_block_address(block);
}

static uint32_t otp_get_otp1(void) {
    return otp_get_block(QuorHalOtpBlockOtp1);
}
static uint32_t otp_get_otp2(void) {
    return otp_get_block(QuorHalOtpBlockOtp2);
}
static uint32_t otp_get_otp3(void) {
    return otp_get_block(QuorHalOtpBlockOtp3);
}
static uint32_t otp_get_otp4(void) {
    return otp_get_block(QuorHalOtpBlockOtp4);
}

static bool otp_block_is_empty(uint32_t address, size_t size) {
    for (size_t i = 0; i < size; i++) {
        if (quor_reg_read8(address + (uint32_t)i) != 0xFFu) {
            return false;
        }
    }
    return true;
}

static bool otp_is_provisioned(uint32_t address, size_t size, uint8_t index) {
    if (otp_block_is_empty(address, size)) {
        return false;
    }
    QuorHalFlashOtpHeader header;
    otp_read(address, &header, sizeof header);
    return header.magic == QUOR_HAL_VERSION_OTP_MAGIC && header.index == index;
}

static bool otp_is_otp1_provisioned(void) {
    return otp_is_provisioned(otp_get_otp1(), sizeof(Otp1Data), 1);
}
static bool otp_is_otp2_provisioned(void) {
    return otp_is_provisioned(otp_get_otp2(), sizeof(Otp2Data), 2);
}
static bool otp_is_otp3_provisioned(void) {
    return otp_is_provisioned(otp_get_otp3(), sizeof(Otp3Data), 3);
}
static bool otp_is_otp4_provisioned(void) {
    return otp_is_provisioned(otp_get_otp4(), sizeof(Otp4Data), 4);
}

void quor_hal_version_init(void) {
    QuorHalVersionState* st = &quor_hal_version_state;
    uint8_t uid[UID_SIZE];
    otp_read(UID_BASE, uid, sizeof uid);
    for (size_t i = 0; i < UID_SIZE; i++) {
        st->hw_uid[i] = uid[UID_SIZE - 1u - i];
    }
    st->otp1_valid = otp_is_otp1_provisioned();
    st->otp2_valid = otp_is_otp2_provisioned();
    st->otp3_valid = otp_is_otp3_provisioned();
    st->otp4_valid = otp_is_otp4_provisioned();

    if (st->otp1_valid) {
        Otp1Data otp1;
        otp_read(otp_get_otp1(), &otp1, sizeof otp1);
        memcpy(st->model_code, otp1.hw_model, sizeof otp1.hw_model);
        st->model_code[sizeof otp1.hw_model] = '\0';
        quor_snprintf(st->hw_version_code, sizeof st->hw_version_code, "%hhu.F%hhu.B%hhu.C%hhu",
                      otp1.hw_version, otp1.hw_target, otp1.hw_body, otp1.hw_connect);
        memcpy(st->usb_mac, otp1.u5_usb_mac, sizeof st->usb_mac);
    } else {
        strcpy(st->model_code, "Unknown");
        strcpy(st->hw_version_code, "Unknown");
        uint32_t word0 =
            uid[0] | (uint32_t)uid[1] << 8 | (uint32_t)uid[2] << 16 | (uint32_t)uid[3] << 24;
        uint32_t word1 =
            uid[4] | (uint32_t)uid[5] << 8 | (uint32_t)uid[6] << 16 | (uint32_t)uid[7] << 24;
        const uint8_t mac[6] = {
            0x0C, 0xFA, 0x22, (uint8_t)(word0 >> 16), (uint8_t)word0, (uint8_t)(word1 >> 16)};
        memcpy(st->usb_mac, mac, sizeof mac);
    }
    QUOR_LOG_I(TAG, "OTP1: %s, OTP2: %s, OTP3: %s, OTP4: %s", st->otp1_valid ? "valid" : "empty",
               st->otp2_valid ? "valid" : "empty", st->otp3_valid ? "valid" : "empty",
               st->otp4_valid ? "valid" : "empty");
}

const QuorHalVersionState* quor_hal_version_get_state(void) {
    return &quor_hal_version_state;
}

uint8_t quor_hal_version_get_hw_target(void) {
    if (quor_hal_version_state.otp1_valid) {
        Otp1Data otp1;
        otp_read(otp_get_otp1(), &otp1, sizeof otp1);
        return otp1.hw_target;
    }
    return version_get_target(version_get());
}

bool quor_hal_version_check_target_match(void) {
    return quor_hal_version_get_hw_target() == QUOR_HAL_VERSION_IMAGE_TARGET;
}
