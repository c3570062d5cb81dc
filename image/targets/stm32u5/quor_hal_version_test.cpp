// Device identity from the OTP records as the model holds them.
#include "targets/hal/quor_hal_version.h"

#include <gtest/gtest.h>

#include <cstring>

#include "harness/harness.h"
#include "mcu/flash_model.h"

namespace {

Otp1Data otp1(uint8_t index, uint8_t version, uint8_t target, uint8_t body, uint8_t connect) {
    Otp1Data r;
    std::memset(&r, 0, sizeof r);
    r.header.magic = QUOR_HAL_VERSION_OTP_MAGIC;
    r.header.index = index;
    std::memcpy(r.hw_model, "MODEL-X1", 8);
    const uint8_t mac[6] = {1, 2, 3, 4, 5, 6};
    std::memcpy(r.u5_usb_mac, mac, 6);
    r.hw_version = version;
    r.hw_target = target;
    r.hw_body = body;
    r.hw_connect = connect;
    return r;
}

// Runs the identity read over the given OTP content (blank, then the
// records written at their block offsets).
harness::Result identify(std::function<void()> fill, std::function<void()> check) {
    return harness::run([&] {
        std::memset(mcu::flash_model().otp(), 0xFF, mcu::FlashModel::kOtpSize);
        fill();
        quor_hal_version_init();
        check();
    });
}

TEST(QuorHalVersion, BlankOtpTakesTheBuildsTargetAndDerivesTheMacFromTheUid) {
    harness::Result r = identify(
        [] {},
        [] {
            const QuorHalVersionState* st = quor_hal_version_get_state();
            EXPECT_FALSE(st->otp1_valid || st->otp2_valid || st->otp3_valid || st->otp4_valid);
            EXPECT_STREQ(st->model_code, "Unknown");
            EXPECT_STREQ(st->hw_version_code, "Unknown");
            EXPECT_EQ(quor_hal_version_get_hw_target(), 21);
            EXPECT_TRUE(quor_hal_version_check_target_match());
            const uint8_t* uid = mcu::flash_model().uid();
            // Words 0 and 1 of the id, little-endian.
            const uint8_t mac[6] = {0x0C, 0xFA, 0x22, uid[2], uid[0], uid[6]};
            EXPECT_EQ(std::memcmp(st->usb_mac, mac, 6), 0);
            for (int i = 0; i < 12; i++) {
                EXPECT_EQ(st->hw_uid[i], uid[11 - i]);
            }
        });
    EXPECT_NE(r.log.find("OTP1: empty, OTP2: empty, OTP3: empty, OTP4: empty"), std::string::npos)
        << r.log;
}

TEST(QuorHalVersion, ValidOtp1GivesTheIdentityAndTheTarget) {
    struct Case {
        uint8_t version, target, body, connect;
        const char* code;
        bool match;
    };
    const Case cases[] = {{3, 7, 1, 0, "3.F7.B1.C0", false},
                          {1, 20, 0, 0, "1.F20.B0.C0", false},
                          {255, 21, 255, 255, "255.F21.B255.C255", true}};
    for (const Case& c : cases) {
        identify(
            [&] {
                Otp1Data r = otp1(1, c.version, c.target, c.body, c.connect);
                std::memcpy(mcu::flash_model().otp(), &r, sizeof r);
            },
            [&] {
                const QuorHalVersionState* st = quor_hal_version_get_state();
                EXPECT_TRUE(st->otp1_valid);
                EXPECT_STREQ(st->model_code, "MODEL-X1");
                EXPECT_STREQ(st->hw_version_code, c.code);
                const uint8_t mac[6] = {1, 2, 3, 4, 5, 6};
                EXPECT_EQ(std::memcmp(st->usb_mac, mac, 6), 0);
                EXPECT_EQ(quor_hal_version_get_hw_target(), c.target);
                EXPECT_EQ(quor_hal_version_check_target_match(), c.match);
            });
    }
}

TEST(QuorHalVersion, ARecordCountsOnlyWithItsMagicAndItsOwnIndex) {
    struct Case {
        const char* name;
        uint16_t magic;
        uint8_t index;
        bool valid;
    };
    const Case cases[] = {{"right", 0x3713, 1, true},
                          {"index of block 2", 0x3713, 2, false},
                          {"wrong magic", 0x1337, 1, false}};
    for (const Case& c : cases) {
        identify(
            [&] {
                Otp1Data r = otp1(c.index, 1, 20, 0, 0);
                r.header.magic = c.magic;
                std::memcpy(mcu::flash_model().otp(), &r, sizeof r);
            },
            [&] {
                EXPECT_EQ(quor_hal_version_get_state()->otp1_valid, c.valid) << c.name;
                // An invalid record falls back to the build's target.
                EXPECT_EQ(quor_hal_version_check_target_match(), !c.valid) << c.name;
            });
    }
}

TEST(QuorHalVersion, EachBlockIsCheckedAtItsAddressWithItsIndex) {
    harness::Result r = identify(
        [] {
            uint8_t* otp = mcu::flash_model().otp();
            for (uint8_t block = 2; block <= 4; block++) {
                QuorHalFlashOtpHeader h = {QUOR_HAL_VERSION_OTP_MAGIC, block, 1};
                std::memcpy(otp + (block - 1) * 0x80, &h, sizeof h);
            }
        },
        [] {
            const QuorHalVersionState* st = quor_hal_version_get_state();
            EXPECT_FALSE(st->otp1_valid);
            EXPECT_TRUE(st->otp2_valid && st->otp3_valid && st->otp4_valid);
        });
    EXPECT_NE(r.log.find("OTP1: empty, OTP2: valid, OTP3: valid, OTP4: valid"), std::string::npos);
}

TEST(QuorHalVersion, TheBoardOptionProgramsOtp1WithTheTarget) {
    harness::Options options;
    options.otp1_hw_target = 20;
    harness::run(
        [] {
            EXPECT_TRUE(quor_hal_version_get_state()->otp1_valid);
            EXPECT_EQ(quor_hal_version_get_hw_target(), 20);
            EXPECT_FALSE(quor_hal_version_check_target_match());
        },
        options);
}

}  // namespace
