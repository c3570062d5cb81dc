/*
 * Exercises the Kermit sender from the peer's side and checks the exact bytes it writes. An
 * in-memory Line supplies the source file through one callback and records outgoing packets
 * through the other. For whole transfers, transfer() decodes each recorded packet, feeds back an
 * ACK and gathers the data until the sender goes inactive. The remaining tests feed single
 * hand-built answers to reach NAKs, bad framing, refused parameters and short sends. A sender must
 * be started before it is fed, since starting is what puts the first packet on the line.
 */
#include "applications/system/updater/helpers/fkermit/kermit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/harness.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The line as the test's peer sees it: packets the sender wrote, and the
// source file it reads from.
struct Line {
    Bytes file;
    size_t file_pos = 0;
    // Sizes the sender asked for, not the counts it got, so the chunk size can be checked even on
    // the last, partly filled read.
    std::vector<size_t> read_sizes;
    std::vector<Bytes> sent;
    size_t send_limit = SIZE_MAX;  // a short count on the next send
};

size_t line_read(void* context, uint8_t* buffer, size_t size) {
    Line* line = static_cast<Line*>(context);
    line->read_sizes.push_back(size);
    // Clamped to what is left, so the end of the file shows first as a short count and then as 0.
    size_t n = std::min(size, line->file.size() - line->file_pos);
    std::copy_n(line->file.begin() + line->file_pos, n, buffer);
    line->file_pos += n;
    return n;
}

size_t line_send(void* context, const uint8_t* data, size_t size) {
    Line* line = static_cast<Line*>(context);
    line->sent.emplace_back(data, data + size);
    size_t n = std::min(size, line->send_limit);
    // The limit holds for one send only. The packet is recorded whole in either case; only the
    // count reported to the sender is short.
    line->send_limit = SIZE_MAX;
    return n;
}

const KermitIo line_io = {line_read, line_send};

// Written from the protocol's definition, not from the sender.
uint8_t check1(const Bytes& covered) {
    unsigned s = 0;
    for (uint8_t b : covered) {
        s += b;
    }
    // Folds the top two bits of the low byte into the lower six, then shifts into printable range.
    // A sum of 197 has top bits 3: 197 + 3 = 200, the low six bits give 8, and 8 + 32 is '('.
    s &= 0xFF;
    return static_cast<uint8_t>(((s + ((s >> 6) & 3)) & 63) + 32);
}

// Builds a peer packet with a correct check. The length counts sequence, type, data and check but
// not the mark, itself or the end of line, so an empty ACK has length 3, sent as '#'. Data beyond
// 91 bytes would push that character past '~'.
Bytes short_packet(uint8_t seq, char type, const std::string& data = "") {
    Bytes covered = {static_cast<uint8_t>(data.size() + 3 + 32), static_cast<uint8_t>(seq + 32),
                     static_cast<uint8_t>(type)};
    covered.insert(covered.end(), data.begin(), data.end());
    Bytes p = {0x01};
    p.insert(p.end(), covered.begin(), covered.end());
    p.push_back(check1(covered));
    p.push_back(0x0D);
    return p;
}

// A Send-Init answer with the given length fields and extra capability bytes.
std::string init_ack_data(char maxl, char lx1, char lx2, const std::string& extra = "") {
    // Field order follows KermitInitPacket. The last two characters are base-95 digits offset by
    // 32: '#' and '"' give 3 * 95 + 2 = 287, '~' and '~' give 94 * 95 + 94 = 9024.
    std::string d = {maxl, '"', ' ', '@', '-', '#', 'N', '1', ' ', '"', ' ', lx1, lx2};
    return d + extra;
}

// Packet fields as they stood on the wire; ext_length stays 0 unless extended is set.
struct Decoded {
    char type;
    int seq;
    Bytes data;  // undecoded packet data
    bool extended;
    unsigned ext_length;
};

// Parses one packet and checks its framing and block checks.
Decoded parse(const Bytes& p) {
    Decoded d{};
    EXPECT_GE(p.size(), 6u);
    EXPECT_EQ(p[0], 0x01);
    EXPECT_EQ(p.back(), 0x0D);
    d.seq = p[2] - 32;
    d.type = static_cast<char>(p[3]);
    // A length character of zero, sent as a space, announces a long packet: two length digits and
    // a check over the header follow, and data starts at index 7. The size minus 8 leaves out the
    // seven bytes before the data and the end of line, so the extended length covers data plus the
    // final check.
    if (p[1] == ' ') {
        d.extended = true;
        d.ext_length = (p[4] - 32u) * 95u + (p[5] - 32u);
        EXPECT_EQ(p[6], check1(Bytes(p.begin() + 1, p.begin() + 6)));
        EXPECT_EQ(d.ext_length, p.size() - 8);
        d.data.assign(p.begin() + 7, p.end() - 2);
    } else {
        EXPECT_EQ(p[1] - 32u, p.size() - 3);
        d.data.assign(p.begin() + 4, p.end() - 2);
    }
    // The final check covers everything after the mark, in a long packet also the header check.
    EXPECT_EQ(p[p.size() - 2], check1(Bytes(p.begin() + 1, p.end() - 2)));
    return d;
}

// Undoes control prefixing: "#M" becomes 0x0D, while "##" yields a plain '#', because a prefixed
// '#' is not XORed.
Bytes unprefix(const Bytes& data) {
    Bytes out;
    for (size_t i = 0; i < data.size(); i++) {
        uint8_t c = data[i];
        if (c == '#') {
            c = data[++i];
            if ((c & 0x7F) != '#') {
                c ^= 0x40;
            }
        }
        out.push_back(c);
    }
    return out;
}

struct Transfer {
    std::vector<Decoded> packets;
    Bytes received;
    bool ok = true;
};

// Runs a whole transfer, acknowledging every packet like a plain receiver.
Transfer transfer(Line& line, const std::string& init_ack) {
    Transfer t;
    Kermit* k = kermit_alloc(&line_io, &line);
    kermit_start(k, 2);
    size_t seen = 0;
    // Each round consumes one packet, since the sender answers an ACK with its next packet inside
    // the feed call. The guard only stops a sender that never finishes.
    for (int guard = 0; guard < 10000 && kermit_is_active(k); guard++) {
        if (seen == line.sent.size()) {
            ADD_FAILURE() << "sender went quiet";
            break;
        }
        Decoded d = parse(line.sent[seen++]);
        if (d.type == 'D') {
            Bytes chunk = unprefix(d.data);
            t.received.insert(t.received.end(), chunk.begin(), chunk.end());
        }
        t.packets.push_back(d);
        // The ACK repeats the packet's own sequence number, as any other is refused. Only the
        // answer to 'S' carries parameters.
        Bytes ack = short_packet(d.seq, 'Y', d.type == 'S' ? init_ack : "");
        if (!kermit_feed_serial_data(k, ack.data(), ack.size())) {
            t.ok = false;
            break;
        }
    }
    EXPECT_EQ(seen, line.sent.size()) << "a packet after the end";
    kermit_free(k);
    return t;
}

std::string types(const Transfer& t) {
    std::string s;
    for (const Decoded& d : t.packets) {
        s += d.type;
    }
    return s;
}

TEST(Kermit, SendInitPacketForTenSeconds) {
    harness::run([] {
        Line line;
        Kermit* k = kermit_alloc(&line_io, &line);
        kermit_start(k, 10);
        ASSERT_EQ(line.sent.size(), 1u);
        // '0' is 16 + 32: thirteen parameter bytes plus sequence, type and check. '*' is the
        // timeout, 10 + 32, and '-' names the carriage return, 13 + 32, as end of line.
        Bytes expected = {0x01, '0', ' ', 'S', '~', '*', ' ', 0x40, '-',
                          '#',  'N', '1', ' ', '"', ' ', '~', '~'};
        // The check must be appended before the end of line, which it does not cover.
        expected.push_back(check1(Bytes(expected.begin() + 1, expected.end())));
        expected.push_back(0x0D);
        EXPECT_EQ(line.sent[0], expected);
        EXPECT_TRUE(kermit_is_active(k));
        kermit_free(k);
    });
}

TEST(Kermit, WholeTransferArrivesIntactWithSequenceNumbersInOrder) {
    harness::run([] {
        Line line;
        for (int i = 0; i < 20000; i++) {
            // Gives a varied byte pattern, and at 20000 bytes the file needs several packets even
            // at the largest length.
            line.file.push_back(static_cast<uint8_t>((i * 7919) >> 3));
        }
        Transfer t = transfer(line, init_ack_data('~', '~', '~'));
        EXPECT_TRUE(t.ok);
        EXPECT_EQ(t.received, line.file);
        std::string ty = types(t);
        EXPECT_EQ(ty.substr(0, 2), "SF");
        EXPECT_EQ(ty.substr(ty.size() - 2), "ZB");
        for (size_t i = 0; i < t.packets.size(); i++) {
            EXPECT_EQ(t.packets[i].seq, static_cast<int>(i % 64));
            if (t.packets[i].type == 'D') {
                EXPECT_TRUE(t.packets[i].extended);
                EXPECT_LE(t.packets[i].ext_length, 9024u);
            }
        }
        EXPECT_EQ(t.packets[1].data, Bytes({'F', 'I', 'R', 'M', 'W', 'A', '.', 'R', 'P', 'S'}));
    });
}

// With nothing to read, the sender goes from the file header straight to 'Z'.
TEST(Kermit, EmptyFileSendsNoDataPacket) {
    harness::run([] {
        Line line;
        Transfer t = transfer(line, init_ack_data('~', '~', '~'));
        EXPECT_TRUE(t.ok);
        EXPECT_EQ(types(t), "SFZB");
        EXPECT_TRUE(t.packets[2].data.empty());
        EXPECT_TRUE(t.packets[3].data.empty());
    });
}

// Compares the wire form itself, because unprefix() would also accept needless prefixes. High-bit
// bytes differ from their 7-bit twins in two cases: 0x7F and '#' are prefixed, but 0xFF and 0xA3
// go out bare. Control codes are prefixed with or without the high bit, so 0x9B becomes '#' and
// 0xDB.
TEST(Kermit, ControlBytesArePrefixed) {
    struct Case {
        Bytes in;
        Bytes wire;
    };
    const Case cases[] = {
        {{0x0D}, {'#', 'M'}},  {{0x7F}, {'#', '?'}},
        {{'#'}, {'#', '#'}},   {{0x9B}, {'#', 0xDB}},
        {{0xFF}, {0xFF}},      {{0x00}, {'#', '@'}},
        {{0x80}, {'#', 0xC0}}, {{'A'}, {'A'}},
        {{0xA3}, {0xA3}},      {{0x1F, 0x20}, {'#', '_', ' '}},
    };
    harness::run([&] {
        for (const Case& c : cases) {
            Line line;
            line.file = c.in;
            Transfer t = transfer(line, init_ack_data('~', '~', '~'));
            ASSERT_EQ(types(t), "SFDZB");
            EXPECT_EQ(t.packets[2].data, c.wire) << "byte " << int(c.in[0]);
            EXPECT_EQ(t.received, c.in);
        }
    });
}

// Every read must leave room for all its bytes to double plus the check byte: (287 - 1) / 2 = 143
// and (9024 - 1) / 2 = 4511. At 143 bytes a chunk the file takes 70 data packets, so the sequence
// number also wraps past 63.
TEST(Kermit, PeerLengthsBoundEveryPacket) {
    struct Case {
        std::string ack;
        unsigned max_ext;
        size_t chunk;
    };
    // The extended length counts the check byte: with the largest maximum a
    // packet of doubled bytes would otherwise need a length digit past '~'.
    const Case cases[] = {
        {init_ack_data('H', '#', '"'), 287, 143},
        {init_ack_data('~', '~', '~'), 9024, 4511},
    };
    harness::run([&] {
        for (const Case& c : cases) {
            Line line;
            line.file.assign(10000, 0x00);  // every byte doubles
            Transfer t = transfer(line, c.ack);
            EXPECT_TRUE(t.ok);
            EXPECT_EQ(t.received, line.file);
            for (size_t size : line.read_sizes) {
                EXPECT_EQ(size, c.chunk);
            }
            for (size_t i = 0; i < t.packets.size(); i++) {
                if (t.packets[i].type == 'D') {
                    EXPECT_LE(t.packets[i].ext_length, c.max_ext);
                    // Byte 4 is the high length digit. Sent and decoded packets share an index
                    // because transfer() parses them in order.
                    EXPECT_LE(line.sent[i][4], '~');
                }
            }
        }
    });
}

TEST(Kermit, SendInitAnswerSize) {
    struct Case {
        std::string ack;
        bool ok;
        uint32_t max_ext;
    };
    // The refused answers fail for different reasons: twelve bytes lack the last length digit, ' '
    // and '!' give an extended length of 1, which the check byte uses up, and '%' allows a length
    // of 5 where the ten-character name needs 13. After a refusal the initial maximum of 9024 must
    // still stand.
    const Case cases[] = {
        {init_ack_data('~', '#', '"'), true, 287},
        {init_ack_data('~', '#', '"', "Z$C!"), true, 287},  // more fields than we read
        {init_ack_data('~', '#', '"').substr(0, 12), false, 9024},
        {"", false, 9024},
        {init_ack_data('~', ' ', '!'), false, 9024},  // no room for a data byte
        {init_ack_data('%', '~', '~'), false, 9024},  // no room for the file header
    };
    harness::run([&] {
        for (const Case& c : cases) {
            Line line;
            Kermit* k = kermit_alloc(&line_io, &line);
            kermit_start(k, 2);
            Bytes ack = short_packet(0, 'Y', c.ack);
            EXPECT_EQ(kermit_feed_serial_data(k, ack.data(), ack.size()), c.ok) << c.ack.size();
            EXPECT_EQ(kermit_get_max_ext_packet_length(k), c.max_ext);
            kermit_free(k);
        }
    });
}

// The outstanding packet is number 0, so an ACK for 5 is an error, and no file header follows it.
TEST(Kermit, WrongSequenceFails) {
    harness::run([] {
        Line line;
        Kermit* k = kermit_alloc(&line_io, &line);
        kermit_start(k, 2);
        Bytes ack = short_packet(5, 'Y', init_ack_data('~', '~', '~'));
        EXPECT_FALSE(kermit_feed_serial_data(k, ack.data(), ack.size()));
        EXPECT_EQ(line.sent.size(), 1u);
        kermit_free(k);
    });
}

TEST(Kermit, CorruptAnswerIsIgnoredAndTheNextOneCounts) {
    harness::run([] {
        Line line;
        Kermit* k = kermit_alloc(&line_io, &line);
        kermit_start(k, 2);
        Bytes bad = short_packet(0, 'Y', init_ack_data('~', '~', '~'));
        // Flips one bit of the check byte, just before the end of line, so the framing stays
        // intact and only the check fails. Such a packet is dropped without an error or a
        // retransmission.
        bad[bad.size() - 2] ^= 1;
        EXPECT_TRUE(kermit_feed_serial_data(k, bad.data(), bad.size()));
        EXPECT_EQ(line.sent.size(), 1u);
        Bytes good = short_packet(0, 'Y', init_ack_data('~', '~', '~'));
        // Noise before the mark is skipped.
        good.insert(good.begin(), {'x', 0x0D, 0x0A});
        EXPECT_TRUE(kermit_feed_serial_data(k, good.data(), good.size()));
        ASSERT_EQ(line.sent.size(), 2u);
        EXPECT_EQ(parse(line.sent[1]).type, 'F');
        kermit_free(k);
    });
}

TEST(Kermit, NakRetransmitsTheSamePacketUntilTheRetryLimit) {
    harness::run([] {
        Line line;
        Kermit* k = kermit_alloc(&line_io, &line);
        kermit_start(k, 2);
        Bytes nak = short_packet(0, 'N');
        for (unsigned i = 0; i < KERMIT_MAX_RETRIES; i++) {
            ASSERT_TRUE(kermit_feed_serial_data(k, nak.data(), nak.size()));
            EXPECT_EQ(line.sent.back(), line.sent.front());
        }
        // Ten retransmissions plus the original.
        EXPECT_EQ(line.sent.size(), KERMIT_MAX_RETRIES + 1u);
        // An ACK clears the count.
        Bytes ack = short_packet(0, 'Y', init_ack_data('~', '~', '~'));
        ASSERT_TRUE(kermit_feed_serial_data(k, ack.data(), ack.size()));
        // The file header now outstanding is number 1. It gets ten retries of its own, and the
        // eleventh NAK ends the transfer; had the ACK not cleared the count, the first NAK here
        // would already fail.
        Bytes nak1 = short_packet(1, 'N');
        for (unsigned i = 0; i < KERMIT_MAX_RETRIES; i++) {
            ASSERT_TRUE(kermit_feed_serial_data(k, nak1.data(), nak1.size()));
        }
        EXPECT_FALSE(kermit_feed_serial_data(k, nak1.data(), nak1.size()));
        kermit_free(k);
    });
}

TEST(Kermit, FramingErrorsStickUntilReset) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Unlike a bad check, each of these makes the feed fail. '"' declares length 2, below the
    // minimum of 3 for sequence, type and check. '&' declares 6, so the first carriage return
    // falls among the three data bytes. The 'E' packet is well formed and fails by its type alone.
    const Case cases[] = {
        {"no end of line", {0x01, '#', ' ', 'Y', '9', 'X'}},
        {"too short", {0x01, '"', ' ', '"', 0x0D}},
        {"extended from the peer", {0x01, ' ', ' ', 'Y', '"', '"', '0'}},
        {"carriage return inside data", {0x01, '&', ' ', 'Y', 'a', 0x0D, 'b', '0', 0x0D}},
        {"unsupported type", short_packet(0, 'E', "oops")},
    };
    harness::run([&] {
        for (const Case& c : cases) {
            Line line;
            Kermit* k = kermit_alloc(&line_io, &line);
            kermit_start(k, 2);
            EXPECT_FALSE(kermit_feed_serial_data(k, c.bytes.data(), c.bytes.size())) << c.what;
            // The same instance has to accept an ACK numbered 0 afterwards, so the reset must
            // clear the error as well as restart the sequence.
            kermit_reset_state(k);
            line.sent.clear();
            kermit_start(k, 2);
            Bytes ack = short_packet(0, 'Y', init_ack_data('~', '~', '~'));
            EXPECT_TRUE(kermit_feed_serial_data(k, ack.data(), ack.size())) << c.what;
            kermit_free(k);
        }
    });
}

TEST(Kermit, ShortSendFailsAndKeepsNothingToRetransmit) {
    harness::run([] {
        Line line;
        // Makes the Send-Init itself come up short. Starting returns nothing, so the failure shows
        // only at the next feed, where even a valid NAK is refused.
        line.send_limit = 3;
        Kermit* k = kermit_alloc(&line_io, &line);
        kermit_start(k, 2);
        Bytes nak = short_packet(0, 'N');
        EXPECT_FALSE(kermit_feed_serial_data(k, nak.data(), nak.size()));
        kermit_free(k);
    });
}

}  // namespace
