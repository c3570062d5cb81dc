// The USB Power Delivery sink on UCPD1: watches the CC lines, learns the
// source's capabilities, requests a contract and keeps it, and reports each
// change of the usable voltage and current to the power service.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "core/event_loop.h"
#include "core/message_queue.h"

#ifdef __cplusplus
extern "C" {
#endif

#define POWER_USB_PD_CAP_MAX 7u

typedef struct {
    uint32_t voltage_min;  // mV
    uint32_t voltage_max;  // mV
    uint32_t current_max;  // mA
    uint8_t pdo_id;        // 1-based position in Source_Capabilities
    bool is_fixed;         // false: programmable supply (PPS)
} PowerUsbPdCap;

typedef struct {
    uint32_t passive_mode_current;  // mA, from the CC line's advertisement
    size_t cap_number;
    uint8_t cc_line;         // 0 none, 1 CC1, 2 CC2
    uint8_t cap_id_current;  // object position of the accepted capability, 0: none
    PowerUsbPdCap cap[POWER_USB_PD_CAP_MAX];
} PowerUsbPdCapability;

typedef struct PowerUsbPd PowerUsbPd;

typedef enum {
    PdEventIdCCState = 0,
    PdEventIdRxDone = 1,
    PdEventIdRxError = 2,
    PdEventIdHrst = 3,
    PdEventIdCCPoll = 4,
    PdEventIdStart = 5,
    PdEventIdRequest = 6,
    PdEventIdPpsKeepAlive = 7,
    // No GoodCRC came for the message last sent.
    PdEventIdTxTimeout = 8,
} PdEventId;

typedef enum {
    PdCClineLevelNC = 0,
    PdCClineLevelUsb500ma = 1,
    PdCClineLevel1500ma = 2,
    PdCClineLevel3000ma = 3,
} PdCClineLevel;

#define PdCClineCurrentUsb500ma 500u
#define PdCClineCurrent1500ma 1500u
#define PdCClineCurrent3000ma 3000u

typedef enum {
    PdOrdSetSOP0 = 0,
    PdOrdSetSOP1 = 1,
    PdOrdSetSOP2 = 2,
    PdOrdSetSOP1Dbg = 3,
    PdOrdSetSOP2Dbg = 4,
    PdOrdSetCableRst = 5,
    PdOrdSetSOPext1 = 6,
    PdOrdSetSOPext2 = 7,
} PdOrdSet;

typedef enum {
    PdRevision10 = 0,
    PdRevision20 = 1,
    PdRevision30 = 2,
    PdRevisionReserved = 3,
} PdRevision;

typedef enum { PdPowerRoleSnk = 0, PdPowerRoleSrc = 1 } PdPowerRole;
typedef enum { PdDataRoleUFP = 0, PdDataRoleDFP = 1 } PdDataRole;

typedef enum {
    PdMsgGoodCrc = 1,
    PdMsgGotoMin = 2,
    PdMsgAccept = 3,
    PdMsgReject = 4,
    PdMsgPing = 5,
    PdMsgPsRdy = 6,
    PdMsgGetSourceCaps = 7,
    PdMsgGetSinkCaps = 8,
    PdMsgDrSwap = 9,
    PdMsgPrSwap = 10,
    PdMsgVconnSwap = 11,
    PdMsgWait = 12,
    PdMsgSoftReset = 13,
    PdMsgDataReset = 14,
    PdMsgDataResetComplete = 15,
    PdMsgNotSupported = 16,
    PdMsgGetSourceCapsExt = 17,
    PdMsgGetStatus = 18,
    PdMsgFrSwap = 19,
    PdMsgGetPpsStatus = 20,
    PdMsgGetCountryCodes = 21,
    PdMsgGetSinkCapsExt = 22,
    PdMsgGetSourceInfo = 23,
    PdMsgGetRevision = 24,
    PdMsgControlMax = 25,
} PdControlMsg;

typedef enum {
    PdMsgSourceCaps = 1,
    PdMsgRequest = 2,
    PdMsgBist = 3,
    PdMsgSinkCaps = 4,
    PdMsgBatteryStatus = 5,
    PdMsgAlert = 6,
    PdMsgGetCountryInfo = 7,
    PdMsgEnterUsb = 8,
    PdMsgEprRequest = 9,
    PdMsgEprMode = 10,
    PdMsgSrcInfo = 11,
    PdMsgRevision = 12,
    PdMsgVendor = 15,
} PdDataMsg;

// Bit-field views of the standard's words (little-endian, first field in
// the least significant bits).
typedef union {
    uint16_t raw;
    struct {
        uint16_t msg_type : 5;
        uint16_t data_role : 1;
        uint16_t revision : 2;
        uint16_t power_role : 1;
        uint16_t msg_id : 3;
        uint16_t nb_objects : 3;
        uint16_t extended : 1;
    };
} PdHeaderSop0;

typedef union {
    uint32_t raw;
    struct {
        uint32_t : 28;
        uint32_t apdo_type : 2;
        uint32_t type : 2;
    };
    struct {
        uint32_t current_max : 10;  // 10 mA
        uint32_t voltage : 10;      // 50 mV
        uint32_t peak_current : 2;
        uint32_t : 3;
        uint32_t dual_role_data : 1;
        uint32_t usb_comms : 1;
        uint32_t unconstrained : 1;
        uint32_t usb_suspend : 1;
        uint32_t dual_role_power : 1;
        uint32_t : 2;
    } fixed;
    struct {
        uint32_t current_max : 7;  // 50 mA
        uint32_t : 1;
        uint32_t voltage_min : 8;  // 100 mV
        uint32_t : 1;
        uint32_t voltage_max : 8;  // 100 mV
        uint32_t : 2;
        uint32_t power_limited : 1;
        uint32_t : 4;
    } pps;
} PdPowerDataObject;

typedef union {
    uint32_t raw;
    struct {
        uint32_t current : 10;  // 10 mA
        uint32_t voltage : 10;  // 50 mV
        uint32_t : 3;
        uint32_t fast_role_swap : 2;
        uint32_t dual_role_data : 1;
        uint32_t usb_comms : 1;
        uint32_t unconstrained : 1;
        uint32_t higher_capability : 1;
        uint32_t dual_role_power : 1;
        uint32_t type : 2;
    } fixed;
} PdSinkPowerDataObject;

typedef union {
    uint32_t raw;
    struct {
        uint32_t current_max : 10;     // 10 mA
        uint32_t current_target : 10;  // 10 mA
        uint32_t : 2;
        uint32_t epr_mode : 1;
        uint32_t unchunked_ext : 1;
        uint32_t no_usb_suspend : 1;
        uint32_t usb_comms : 1;
        uint32_t cap_mismatch : 1;
        uint32_t give_back : 1;
        uint32_t pdo_id : 4;
    };
} PdRequestFixed;

typedef union {
    uint32_t raw;
    struct {
        uint32_t current : 7;  // 50 mA
        uint32_t : 2;
        uint32_t voltage : 12;  // 20 mV
        uint32_t : 1;
        uint32_t epr_mode : 1;
        uint32_t unchunked_ext : 1;
        uint32_t no_usb_suspend : 1;
        uint32_t usb_comms : 1;
        uint32_t cap_mismatch : 1;
        uint32_t : 1;
        uint32_t pdo_id : 4;
    };
} PdRequestPPS;

// Header and up to seven data objects.
#define PD_MESSAGE_DATA_MAX 32u

typedef struct {
    PdEventId event;
    union {
        struct {
            uint8_t cc1;
            uint8_t cc2;
        } cc_state;
        struct {
            uint8_t ord_set_type;
            uint8_t data[PD_MESSAGE_DATA_MAX];
        } rx_done;
        struct {
            uint32_t voltage_mv;
            uint32_t current_ma;
        } request_power;
        uint32_t tx_sequence;  // PdEventIdTxTimeout: the send it belongs to
    };
} PdMessage;

PowerUsbPd* power_usb_pd_alloc(QuorMessageQueue** pd_queue);
void power_usb_pd_start(PowerUsbPd* pd);
// current_ma 0: the chosen capability's maximum.
void power_usb_pd_request_power(PowerUsbPd* pd, uint32_t voltage_mv, uint32_t current_ma);
void power_usb_pd_get_capabilities(PowerUsbPd* pd, PowerUsbPdCapability* caps);
void power_usb_pd_msg_handler(QuorEventLoopObject* object, void* context);

// The passive-mode current a CC level advertises, mA.
uint32_t power_usb_pd_level_current(uint8_t level);

#ifdef __cplusplus
}
#endif
