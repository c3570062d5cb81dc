/*
 * Sends one file to a peer over the Kermit protocol, driven by the peer's replies. After
 * kermit_start has sent the init packet, kermit_feed_serial_data parses received bytes, and each
 * intact ACK makes kermit_process_packet send the next packet before the feed call returns: file
 * header, data, EOF, then break. One packet is outstanding at a time, kept in last_packet so that
 * a NAK can repeat it. No timer runs here, so a silent peer leaves the transfer waiting. After
 * completion or failure, kermit_reset_state must precede another kermit_start.
 */
#include "applications/system/updater/helpers/fkermit/kermit.h"

#include <stdlib.h>
#include <string.h>

#include "core/check.h"
#include "core/log.h"

#define TAG "Kermit"

namespace {

// The peer is given this name whatever the source is; its length also sets the smallest packet
// limit accepted from a peer.
constexpr char kFileName[] = "FIRMWA.RPS";
constexpr size_t kFileNameLength = sizeof(kFileName) - 1;
constexpr uint8_t kControlPrefix = '#';

// Shifts a small number into printable ASCII: 0 becomes a space and 5 becomes '%' (37). 94 is the
// last printable value, which is why longer lengths are split into base-95 digits.
constexpr uint8_t tochar(uint32_t x) {
    return static_cast<uint8_t>(x + 32u);
}

// A byte below 32 wraps round, 31 giving 4294967295, so callers have to check the range.
constexpr uint32_t unchar(uint8_t c) {
    return static_cast<uint32_t>(c) - 32u;
}

}  // namespace

// The reply being assembled. It persists between feed calls, so a packet may arrive split at any
// byte.
typedef struct {
    KermitPacket* contents;
    uint8_t type;
    KermitPacketState state;
    uint8_t seq;
    // Data bytes expected, which is the received length less the sequence, type and check bytes.
    uint32_t len;
    uint32_t pos;
    // Running sum of the length, sequence, type and data characters as received; the mark and
    // check byte are left out.
    uint32_t sum;
    uint8_t checksum;
} KermitRx;

struct Kermit {
    // Starts at the initial constant and is replaced by the peer's limit on the first ACK. It
    // bounds received packets as well as sent ones.
    uint32_t max_packet_length;
    uint32_t max_ext_packet_length;
    // Number for the next packet to be built, 0 to 63; the outstanding packet carries the one
    // before it.
    uint8_t seq_counter;
    const KermitIo* io;
    void* io_context;
    KermitRx rx;
    // Owned by this struct from a complete send until the ACK, and null when there is nothing to
    // repeat.
    KermitPacket* last_packet;
    KermitFileTransferState file_transfer_state;
    uint32_t retries;
};

// Folds bits 6 and 7 into the low six bits so that they count too. A sum of 453 has low byte 197;
// 197 + 3 = 200, whose low six bits are 8, and the result is 40, '('.
uint8_t kermit_checksum(uint32_t sum) {
    sum &= 0xFFu;
    return tochar((sum + ((sum >> 6) & 3u)) & 63u);
}

static KermitPacket* kermit_packet_alloc(size_t size) {
    KermitPacket* packet = static_cast<KermitPacket*>(malloc(sizeof(KermitPacket)));
    // malloc(0) may return null, so an empty packet still gets one byte, while sz keeps the true
    // 0.
    packet->data = static_cast<uint8_t*>(malloc(size ? size : 1));
    packet->sz = static_cast<int32_t>(size);
    return packet;
}

static void kermit_packet_free(KermitPacket* packet) {
    if (packet) {
        free(packet->data);
        free(packet);
    }
}

static uint32_t kermit_sum(const uint8_t* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i < size; i++) {
        sum += data[i];
    }
    return sum;
}

static uint8_t kermit_next_seq(Kermit* kermit) {
    uint8_t seq = kermit->seq_counter;
    kermit->seq_counter = static_cast<uint8_t>((seq + 1u) % 64u);
    return seq;
}

// The six extra bytes are mark, length, sequence, type, check and EOL. The length character counts
// from the sequence to the check byte: the ten-character file name gives 13, sent as '-' (45), in
// 16 bytes overall. Each call uses up a sequence number, so a packet must be sent in the order it
// was built.
static KermitPacket* kermit_create_packet(Kermit* kermit, KermitPacketType type,
                                          const uint8_t* data, size_t length) {
    // EOF and break packets carry no data and pass null.
    quor_check(length == 0 || data);
    quor_check(length <= kermit->max_packet_length);
    KermitPacket* packet = kermit_packet_alloc(length + 6);
    uint8_t* p = packet->data;
    p[0] = KERMIT_MARK;
    p[1] = tochar(static_cast<uint32_t>(length) + 3u);
    p[2] = tochar(kermit_next_seq(kermit));
    p[3] = static_cast<uint8_t>(type);
    if (length) {
        memcpy(p + 4, data, length);
    }
    p[4 + length] = kermit_checksum(kermit_sum(p + 1, 3 + length));
    p[5 + length] = KERMIT_EOL;
    return packet;
}

// The extended length counts the data and the check byte, and the peer's
// maximum bounds that count.
static KermitPacket* kermit_create_ext_packet(Kermit* kermit, KermitPacketType type,
                                              const uint8_t* data, size_t length) {
    quor_check(data);
    quor_check(length + 1 <= kermit->max_ext_packet_length);
    KermitPacket* packet = kermit_packet_alloc(length + 9);
    uint8_t* p = packet->data;
    uint32_t ext = static_cast<uint32_t>(length) + 1u;
    p[0] = KERMIT_MARK;
    // A length of 0 marks the long form, with the real length in two base-95 digits further on.
    // For 200 data bytes ext is 201 = 2 * 95 + 11, sent as '"' (34) and '+' (43).
    p[1] = tochar(0);
    p[2] = tochar(kermit_next_seq(kermit));
    p[3] = static_cast<uint8_t>(type);
    p[4] = tochar(ext / 95u);
    p[5] = tochar(ext % 95u);
    // Covers the five characters from the length to the second digit, so the peer can verify the
    // length before counting off the data. The final check includes this byte too, hence 6 +
    // length there.
    p[6] = kermit_checksum(kermit_sum(p + 1, 5));
    memcpy(p + 7, data, length);
    p[7 + length] = kermit_checksum(kermit_sum(p + 1, 6 + length));
    p[8 + length] = KERMIT_EOL;
    return packet;
}

// A partial send counts as a failure, because the peer could not complete the packet.
static bool kermit_tx_packet(Kermit* kermit, const KermitPacket* packet) {
    size_t size = static_cast<size_t>(packet->sz);
    return kermit->io->comms_send(kermit->io_context, packet->data, size) == size;
}

// Sends a fresh packet; it becomes the one kept for retransmission only when
// it went out whole.
static bool kermit_send_new(Kermit* kermit, KermitPacket* packet) {
    // Takes ownership of the packet either way. last_packet must be null on entry, or the old
    // packet would leak; callers clear it on an ACK or start from a reset.
    bool sent = kermit_tx_packet(kermit, packet);
    if (sent) {
        kermit->last_packet = packet;
    } else {
        kermit_packet_free(packet);
    }
    return sent;
}

static KermitPacket* kermit_encode_file_header_packet(Kermit* kermit) {
    return kermit_create_packet(kermit, KermitPacketTypeFile,
                                reinterpret_cast<const uint8_t*>(kFileName), kFileNameLength);
}

// Returns the encoded size, at most twice the input, which dst must have room for. Bytes
// 0x00-0x1F, 0x80-0x9F and 0x7F become '#' plus the byte with bit 0x40 flipped, so 0x0D turns into
// "#M"; a literal '#' is doubled.
static size_t kermit_encode(const uint8_t* src, size_t size, uint8_t* dst) {
    size_t n = 0;
    for (size_t i = 0; i < size; i++) {
        uint8_t b = src[i];
        if ((b & 0x60u) == 0 || b == 0x7Fu) {
            dst[n++] = kControlPrefix;
            dst[n++] = static_cast<uint8_t>(b ^ 0x40u);
        } else if (b == kControlPrefix) {
            dst[n++] = kControlPrefix;
            dst[n++] = kControlPrefix;
        } else {
            dst[n++] = b;
        }
    }
    return n;
}

static KermitPacket* kermit_encode_file_data_packet(Kermit* kermit) {
    quor_check(kermit->file_transfer_state == KermitFileTransferStateSendFileData);
    // A limit of 2 would make the chunk (2 - 1) / 2 = 0, and the empty read would pass for the end
    // of the file. A limit of 1000 gives 499 source bytes, at worst 998 encoded, and 999 with the
    // check byte.
    quor_check(kermit->max_ext_packet_length > 2);
    // Every source byte may double, and the check byte shares the length.
    size_t chunk = (kermit->max_ext_packet_length - 1u) / 2u;
    uint8_t* source = static_cast<uint8_t*>(malloc(chunk));
    size_t got = kermit->io->src_file_read(kermit->io_context, source, chunk);
    quor_check(got <= chunk);
    KermitPacket* packet;
    // An empty read is the end of the file, so src_file_read must return 0 for nothing else. The
    // new state makes the next ACK lead to the break packet.
    if (got == 0) {
        QUOR_LOG_I(TAG, "EOF packet");
        packet = kermit_create_packet(kermit, KermitPacketTypeEof, nullptr, 0);
        kermit->file_transfer_state = KermitFileTransferStateSendFileEof;
    } else {
        uint8_t* encoded = static_cast<uint8_t*>(malloc(got * 2u));
        size_t length = kermit_encode(source, got, encoded);
        packet = kermit_create_ext_packet(kermit, KermitPacketTypeData, encoded, length);
        free(encoded);
    }
    free(source);
    return packet;
}

static void kermit_rx_drop(Kermit* kermit) {
    kermit_packet_free(kermit->rx.contents);
    kermit->rx.contents = nullptr;
}

// Frees both held packets and returns to the initial limits, sequence 0 and idle; io and
// io_context stay. rx.contents must be dropped before the memset, which would lose the pointer.
void kermit_reset_state(Kermit* kermit) {
    quor_check(kermit);
    kermit->max_packet_length = KERMIT_INITIAL_MAX_PACKET_LENGTH;
    kermit->max_ext_packet_length = KERMIT_INITIAL_MAX_EXT_PACKET_LENGTH;
    kermit->seq_counter = 0;
    kermit_rx_drop(kermit);
    memset(&kermit->rx, 0, sizeof(kermit->rx));
    kermit->rx.state = KermitPacketStateWaitMark;
    kermit_packet_free(kermit->last_packet);
    kermit->last_packet = nullptr;
    kermit->file_transfer_state = KermitFileTransferStateIdle;
    kermit->retries = 0;
}

Kermit* kermit_alloc(const KermitIo* io, void* io_context) {
    quor_check(io);
    // The memory has to be zeroed, because the reset frees two packet pointers that must be null
    // the first time.
    Kermit* kermit = static_cast<Kermit*>(calloc(1, sizeof(Kermit)));
    kermit->io = io;
    kermit->io_context = io_context;
    kermit_reset_state(kermit);
    return kermit;
}

void kermit_free(Kermit* kermit) {
    kermit_reset_state(kermit);
    free(kermit);
}

// Needs a kermit that is idle, as after kermit_alloc or kermit_reset_state. timeout_seconds
// travels as one character, so 94 is the largest printable value.
void kermit_start(Kermit* kermit, uint8_t timeout_seconds) {
    quor_check(kermit);
    quor_check(kermit->file_transfer_state == KermitFileTransferStateIdle);
    kermit->file_transfer_state = KermitFileTransferStateSyncParams;
    // Numbers go through tochar, while the prefix and option fields are literal characters. 'N'
    // declines eighth-bit prefixing, '1' selects the one-character check that kermit_checksum
    // makes, and the capability value 2 offers long packets.
    KermitInitPacket init = {
        .maxl = tochar(KERMIT_INITIAL_MAX_PACKET_LENGTH),
        .timo = tochar(timeout_seconds),
        .npad = tochar(0),
        .padc = 0x40,
        .eol = tochar(KERMIT_EOL),
        .qctl = kControlPrefix,
        .ebq = 'N',
        .bct = '1',
        .rpt = ' ',
        .capas = tochar(2),
        .wslots = tochar(0),
        .maxlx1 = tochar(KERMIT_INITIAL_MAX_EXT_PACKET_LENGTH / 95u),
        .maxlx2 = tochar(KERMIT_INITIAL_MAX_EXT_PACKET_LENGTH % 95u),
    };
    // The struct is sent as raw bytes, so padding would shift the fields that the peer reads by
    // position.
    static_assert(sizeof(init) == KERMIT_INIT_DATA_SIZE);
    KermitPacket* packet = kermit_create_packet(
        kermit, KermitPacketTypeInit, reinterpret_cast<const uint8_t*>(&init), sizeof(init));
    kermit_send_new(kermit, packet);
}

// True before the start and after a failure as well; only the Done state makes it false.
bool kermit_is_active(const Kermit* kermit) {
    quor_check(kermit);
    return kermit->file_transfer_state != KermitFileTransferStateDone;
}

KermitFileTransferState kermit_get_transfer_state(const Kermit* kermit) {
    quor_check(kermit);
    return kermit->file_transfer_state;
}

uint32_t kermit_get_max_ext_packet_length(const Kermit* kermit) {
    quor_check(kermit);
    return kermit->max_ext_packet_length;
}

// Fields past the thirteenth are capabilities this sender does not use; a
// peer may always send more than the other side reads.
static bool kermit_parse_session_params(Kermit* kermit, const KermitPacket* packet) {
    if (packet->sz < static_cast<int32_t>(KERMIT_INIT_DATA_SIZE)) {
        QUOR_LOG_E(TAG, "Invalid ACK packet size: %ld", static_cast<long>(packet->sz));
        return false;
    }
    // Bytes 11 and 12 are the two base-95 digits of the long limit: '*' and '5' are 10 and 21,
    // giving 10 * 95 + 21 = 971. A first byte below 32 wraps in unchar and is caught by the upper
    // bound on maxl.
    uint32_t maxl = unchar(packet->data[0]);
    uint32_t maxlx = unchar(packet->data[11]) * 95u + unchar(packet->data[12]);
    // The file header must fit a short packet and a data packet must carry
    // at least one byte, or the transfer could not go on.
    if (maxl < kFileNameLength + 3u || maxl > 0xFFu - 32u || maxlx < 3u || maxlx > 0xFFu * 95u) {
        QUOR_LOG_E(TAG, "Unusable peer lengths: %lu, %lu", static_cast<unsigned long>(maxl),
                   static_cast<unsigned long>(maxlx));
        return false;
    }
    // Both limits are stored only once both have passed, so a refused reply leaves the old pair in
    // force.
    kermit->max_packet_length = maxl;
    kermit->max_ext_packet_length = maxlx;
    QUOR_LOG_I(TAG, "Established max len: %ld, max ext len: %ld", static_cast<long>(maxl),
               static_cast<long>(maxlx));
    return true;
}

static bool kermit_process_packet(Kermit* kermit) {
    KermitRx* rx = &kermit->rx;
    // A reply must carry the number of the outstanding packet, one less than seq_counter modulo
    // 64: after packet 63 the counter is 0, and 63 + 1 wraps to match. A late duplicate of an
    // earlier ACK fails here.
    if ((rx->seq + 1u) % 64u != kermit->seq_counter) {
        QUOR_LOG_E(TAG, "Broken sequencing");
        return false;
    }
    if (rx->type == KermitPacketTypeNak) {
        if (!kermit->last_packet) {
            QUOR_LOG_E(TAG, "NAK received with no packet to retransmit");
            return false;
        }
        // Counts the NAKs for one packet, since an ACK clears it; KERMIT_MAX_RETRIES repeats are
        // allowed.
        if (++kermit->retries > KERMIT_MAX_RETRIES) {
            QUOR_LOG_E(TAG, "Too many retries");
            return false;
        }
        QUOR_LOG_W(TAG, "NAK received, retransmitting last packet");
        // The stored bytes go out unchanged, with their old sequence number, so seq_counter does
        // not move.
        return kermit_tx_packet(kermit, kermit->last_packet);
    }
    if (rx->type != KermitPacketTypeAck) {
        QUOR_LOG_E(TAG, "Unsupported packet type: '%c' (%02xh)", rx->type, rx->type);
        return false;
    }

    kermit->retries = 0;
    // The ACK ends the need for a repeat, and kermit_send_new below expects last_packet to be
    // null.
    kermit_packet_free(kermit->last_packet);
    kermit->last_packet = nullptr;
    switch (kermit->file_transfer_state) {
        case KermitFileTransferStateSyncParams: {
            kermit->file_transfer_state = KermitFileTransferStateSendFileData;
            bool params = kermit_parse_session_params(kermit, rx->contents);
            bool sent = kermit_send_new(kermit, kermit_encode_file_header_packet(kermit));
            return params && sent;
        }
        case KermitFileTransferStateSendFileData:
            // Reached by the ACK of the file header and then of each data packet. The state stays
            // the same until the source gives an empty read.
            return kermit_send_new(kermit, kermit_encode_file_data_packet(kermit));
        case KermitFileTransferStateSendFileEof:
            kermit->file_transfer_state = KermitFileTransferStateSendBreak;
            return kermit_send_new(kermit,
                                   kermit_create_packet(kermit, KermitPacketTypeBreak, nullptr, 0));
        case KermitFileTransferStateSendBreak:
            kermit->file_transfer_state = KermitFileTransferStateDone;
            QUOR_LOG_I(TAG, "File transfer done");
            return true;
        default:
            QUOR_LOG_E(TAG, "Invalid state for ACK packet: %d", kermit->file_transfer_state);
            return false;
    }
}

// The error state is sticky: later bytes are refused until kermit_reset_state. A false from
// kermit_process_packet does not set it.
static bool kermit_rx_error(Kermit* kermit) {
    kermit->rx.state = KermitPacketStateError;
    return false;
}

static bool kermit_feed_byte(Kermit* kermit, uint8_t c) {
    KermitRx* rx = &kermit->rx;
    switch (rx->state) {
        case KermitPacketStateWaitMark:
            if (c == KERMIT_MARK) {
                rx->state = KermitPacketStateWaitLen;
            }
            return true;
        case KermitPacketStateWaitLen: {
            uint32_t length = unchar(c);
            if (c < 32u) {
                length = 0;  // below tochar(0): shorter than any packet
            }
            if (length > kermit->max_packet_length) {
                QUOR_LOG_E(TAG, "Invalid packet length: %u > %lu", static_cast<unsigned>(length),
                           static_cast<unsigned long>(kermit->max_packet_length));
                return kermit_rx_error(kermit);
            }
            if (rx->contents) {
                QUOR_LOG_E(TAG, "Packet already allocated but not processed");
                return kermit_rx_error(kermit);
            }
            // A zero length, which marks the long form, ends here too, so replies are accepted in
            // the short form only.
            if (length < 3u) {
                QUOR_LOG_E(TAG, "Invalid packet length: %u < 3", static_cast<unsigned>(length));
                return kermit_rx_error(kermit);
            }
            rx->len = length - 3u;
            rx->pos = 0;
            // The sum begins with the length character as received, not the decoded number.
            rx->sum = c;
            rx->contents = kermit_packet_alloc(rx->len);
            rx->state = KermitPacketStateWaitSeq;
            return true;
        }
        case KermitPacketStateWaitSeq:
            rx->seq = static_cast<uint8_t>(unchar(c) & 63u);
            rx->sum += c;
            rx->state = KermitPacketStateWaitType;
            return true;
        case KermitPacketStateWaitType:
            rx->type = c;
            rx->sum += c;
            // An ACK without data has length 3, so len is 0 and the contents state is skipped; it
            // would otherwise take the check byte as data.
            rx->state = rx->len ? KermitPacketStateWaitContents : KermitPacketStateWaitChecksum;
            return true;
        case KermitPacketStateWaitContents:
            // An early EOL means bytes were lost. Without this test the following packet would be
            // swallowed as data.
            if (c == KERMIT_EOL && rx->pos + 1u != rx->len) {
                QUOR_LOG_E(TAG, "Unexpected end of packet");
                kermit_rx_drop(kermit);
                return kermit_rx_error(kermit);
            }
            rx->contents->data[rx->pos++] = c;
            rx->sum += c;
            if (rx->pos == rx->len) {
                rx->state = KermitPacketStateWaitChecksum;
            }
            return true;
        case KermitPacketStateWaitChecksum:
            rx->checksum = c;
            rx->state = KermitPacketStateWaitEnd;
            return true;
        case KermitPacketStateWaitEnd: {
            if (c != KERMIT_EOL) {
                QUOR_LOG_E(TAG, "Invalid end of packet");
                kermit_rx_drop(kermit);
                return kermit_rx_error(kermit);
            }
            bool result = true;
            // A damaged reply is dropped without failing the feed: result stays true and the
            // parser waits for the next mark.
            if (kermit_checksum(rx->sum) != rx->checksum) {
                QUOR_LOG_E(TAG, "Checksum mismatch");
            } else {
                result = kermit_process_packet(kermit);
            }
            // The contents are dropped only now because the session parameters are read from them
            // during processing. Left in place, they would make the next length byte fail.
            kermit_rx_drop(kermit);
            rx->state = KermitPacketStateWaitMark;
            return result;
        }
        case KermitPacketStateError:
            QUOR_LOG_E(TAG, "Error state");
            QUOR_LOG_E(TAG, "Invalid state: %d", rx->state);
            return false;
        default:
            QUOR_LOG_E(TAG, "Invalid state: %d", rx->state);
            return false;
    }
}

bool kermit_feed_serial_data(Kermit* kermit, const uint8_t* data, size_t data_length) {
    quor_check(kermit);
    quor_check(data);
    quor_check(data_length > 0);
    // Stops at the first failing byte and discards the rest of the buffer, without telling the
    // caller how far it got.
    for (size_t i = 0; i < data_length; i++) {
        if (!kermit_feed_byte(kermit, data[i])) {
            return false;
        }
    }
    return true;
}
