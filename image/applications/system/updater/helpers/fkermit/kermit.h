// A minimal Kermit sender: one file, type-1 block checks, control prefixing,
// long data packets, one packet in flight. It has no timers: the caller
// feeds it every received byte and it answers through its output callback.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KERMIT_MARK 0x01u
#define KERMIT_EOL 0x0Du
#define KERMIT_INIT_DATA_SIZE 13u
#define KERMIT_INITIAL_MAX_PACKET_LENGTH 94u
#define KERMIT_INITIAL_MAX_EXT_PACKET_LENGTH 9024u
// Retransmissions of one packet before the sender gives up on a peer that
// only ever NAKs.
#define KERMIT_MAX_RETRIES 10u

typedef enum {
    KermitPacketTypeInit = 'S',
    KermitPacketTypeFile = 'F',
    KermitPacketTypeData = 'D',
    KermitPacketTypeEof = 'Z',
    KermitPacketTypeBreak = 'B',
    KermitPacketTypeAck = 'Y',
    KermitPacketTypeNak = 'N',
} KermitPacketType;

typedef struct {
    uint8_t maxl;
    uint8_t timo;
    uint8_t npad;
    uint8_t padc;
    uint8_t eol;
    uint8_t qctl;
    uint8_t ebq;
    uint8_t bct;
    uint8_t rpt;
    uint8_t capas;
    uint8_t wslots;
    uint8_t maxlx1;
    uint8_t maxlx2;
} KermitInitPacket;

typedef struct {
    size_t (*src_file_read)(void* context, uint8_t* buffer, size_t size);
    size_t (*comms_send)(void* context, const uint8_t* data, size_t size);
} KermitIo;

typedef struct {
    uint8_t* data;
    int32_t sz;
} KermitPacket;

typedef enum {
    KermitPacketStateError = 0,
    KermitPacketStateWaitMark = 1,
    KermitPacketStateWaitLen = 2,
    KermitPacketStateWaitSeq = 3,
    KermitPacketStateWaitType = 4,
    KermitPacketStateWaitContents = 5,
    KermitPacketStateWaitChecksum = 6,
    KermitPacketStateWaitEnd = 7,
} KermitPacketState;

typedef enum {
    KermitFileTransferStateIdle = 0,
    KermitFileTransferStateSyncParams = 1,
    KermitFileTransferStateSendFileName = 2,
    KermitFileTransferStateSendFileData = 3,
    KermitFileTransferStateSendFileEof = 4,
    KermitFileTransferStateSendBreak = 5,
    KermitFileTransferStateDone = 6,
} KermitFileTransferState;

typedef struct Kermit Kermit;

// Type-1 block check of a running sum.
uint8_t kermit_checksum(uint32_t sum);

Kermit* kermit_alloc(const KermitIo* io, void* io_context);
void kermit_free(Kermit* kermit);
void kermit_start(Kermit* kermit, uint8_t timeout_seconds);
bool kermit_feed_serial_data(Kermit* kermit, const uint8_t* data, size_t data_length);
bool kermit_is_active(const Kermit* kermit);
void kermit_reset_state(Kermit* kermit);

// Inspection, for the updater's log and for tests.
KermitFileTransferState kermit_get_transfer_state(const Kermit* kermit);
uint32_t kermit_get_max_ext_packet_length(const Kermit* kermit);

#ifdef __cplusplus
}
#endif
