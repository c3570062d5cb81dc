// Device identity from the factory OTP records and the chip's unique id.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QUOR_HAL_VERSION_OTP_MAGIC 0x3713u

typedef enum {
    QuorHalVersionColorUnknown = 0,
    QuorHalVersionColorWhite = 1,
} QuorHalVersionColor;

typedef enum {
    QuorHalVersionKeyCurveNone = 0,
    QuorHalVersionKeyCurveSecp224r1 = 1,
} QuorHalVersionKeyCurve;

typedef struct __attribute__((packed)) {
    uint16_t magic;
    uint8_t index;
    uint8_t version;
} QuorHalFlashOtpHeader;

typedef struct __attribute__((packed)) {
    QuorHalFlashOtpHeader header;
    uint32_t hw_timestamp;
    uint8_t u5_usb_mac[6];
    char hw_model[8];
    uint8_t hw_version;
    uint8_t hw_target;
    uint8_t hw_body;
    uint8_t hw_connect;
} Otp1Data;

typedef struct __attribute__((packed)) {
    QuorHalFlashOtpHeader header;
    uint32_t hw_timestamp_qc;
    uint8_t hw_color;
    uint8_t hw_region;
} Otp2Data;

typedef struct __attribute__((packed)) {
    QuorHalFlashOtpHeader header;
    uint8_t hw_otp3_curve;
    uint8_t hw_otp3_pkey[56];
} Otp3Data;

typedef struct __attribute__((packed)) {
    QuorHalFlashOtpHeader header;
    uint8_t hw_otp4_mcu_uid[12];
    uint8_t hw_otp1_signature[56];
    uint8_t hw_otp2_signature[56];
} Otp4Data;

typedef struct {
    bool otp1_valid;
    bool otp2_valid;
    bool otp3_valid;
    bool otp4_valid;
    char model_code[9];
    char hw_version_code[20];
    uint8_t usb_mac[6];
    uint8_t hw_uid[12];
} QuorHalVersionState;

// Early phase: reads the records once; the state never changes afterwards.
void quor_hal_version_init(void);
const QuorHalVersionState* quor_hal_version_get_state(void);
// OTP1's target when record 1 is valid, else this build's own target.
uint8_t quor_hal_version_get_hw_target(void);
// The device is the hardware this image is built for.
bool quor_hal_version_check_target_match(void);

#ifdef __cplusplus
}
#endif
