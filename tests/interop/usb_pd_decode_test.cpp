// A whole USB PD negotiation through an independent decoder: every frame on
// the wire of a run (sink and source) is put on a CC line as biphase-mark
// code in a VCD file and decoded by sigrok's USB PD decoder, which must name
// each message, read the sink's Request and Sink_Capabilities objects as
// sent, and find no CRC, EOP or framing error.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "applications/services/power/power_service/power.h"
#include "core/kernel.h"
#include "core/record.h"
#include "harness/harness.h"
#include "mcu/ucpd_model.h"
#include "sim/board.h"

namespace {

bool have_sigrok() {
    return std::system("command -v sigrok-cli >/dev/null 2>&1") == 0;
}

std::string run_command(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        return out;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) {
        out.append(buffer, n);
    }
    pclose(p);
    return out;
}

// The frames one after another, 200 us of idle line between them; times in
// units of 10 ns.
void write_vcd(const std::string& path, const std::vector<mcu::PdFrame>& frames,
               uint64_t sink_bit_ns) {
    std::ofstream vcd(path);
    vcd << "$timescale 10 ns $end\n$scope module pd $end\n$var wire 1 ! cc1 $end\n"
           "$upscope $end\n$enddefinitions $end\n#0\n0!\n";
    uint64_t t = 20'000;  // in ns
    uint8_t level = 0;
    for (const mcu::PdFrame& f : frames) {
        const uint64_t half =
            (f.from_sink ? sink_bit_ns : uint64_t(mcu::UcpdModel::kPartnerBitNs)) / 2;
        for (uint8_t v : mcu::pd_bmc(mcu::pd_line_bits(f))) {
            if (v != level) {
                vcd << '#' << t / 10 << '\n' << int(v) << "!\n";
                level = v;
            }
            t += half;
        }
        t += 200'000;
    }
    // Long enough idle at the end for the decoder to close the last packet.
    vcd << '#' << (t + 2'000'000) / 10 << "\n0!\n";
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

size_t count_containing(const std::vector<std::string>& lines, const std::string& what) {
    size_t n = 0;
    for (const std::string& l : lines) {
        n += l.find(what) != std::string::npos;
    }
    return n;
}

TEST(UsbPdDecode, SigrokNamesEveryMessageOfANegotiation) {
    if (!have_sigrok()) {
        GTEST_SKIP() << "sigrok-cli is not installed (scripts/setup.sh installs it)";
    }
    harness::Options options;
    options.services = harness::services({"StorageSrv", "PowerSrv"});
    options.battery_mv = 3700;
    // 5 V and PPS, asking for the sink's capabilities once a contract stands.
    options.usb_source = "pps";
    options.usb_fault = "get-sink-cap";
    std::vector<mcu::PdFrame> frames;
    uint64_t sink_bit_ns = 0;
    harness::run(
        [&] {
            quor_delay_ms(3000);
            ASSERT_TRUE(sim::usbc_source().contract().pps);
            ASSERT_FALSE(sim::usbc_source().sink_caps().empty());
            frames = mcu::ucpd1_model().wire();
            sink_bit_ns = mcu::ucpd1_model().bit_ns();
        },
        options);
    ASSERT_FALSE(frames.empty());
    // The sink's bit rate is within the standard's 270-330 kbit/s.
    EXPECT_GE(sink_bit_ns, 3030u);
    EXPECT_LE(sink_bit_ns, 3704u);

    size_t messages = 0, hard_resets = 0;
    for (const mcu::PdFrame& f : frames) {
        (f.set == mcu::PdOrderedSet::HardReset ? hard_resets : messages)++;
    }
    const std::string vcd = testing::TempDir() + "usb_pd_negotiation.vcd";
    write_vcd(vcd, frames, sink_bit_ns);
    const std::string out = run_command("sigrok-cli -i " + vcd +
                                        " -P usb_power_delivery:cc1=cc1:fulltext=yes"
                                        " -A usb_power_delivery=text:warnings 2>&1");
    const std::vector<std::string> lines = lines_of(out);

    // One text line per packet, messages and Hard Resets alike.
    EXPECT_EQ(count_containing(lines, "ms): "), messages + hard_resets) << out;
    EXPECT_EQ(count_containing(lines, "HRST"), hard_resets) << out;
    for (const char* bad : {"Bad CRC", "No EOP", "Truncated", "No start of packet", "Junk"}) {
        EXPECT_EQ(count_containing(lines, bad), 0u) << bad << "\n" << out;
    }
    // Revision 3.0 headers with the roles each side must show.
    EXPECT_GT(count_containing(lines, "(r3) SNK["), 0u) << out;
    EXPECT_GT(count_containing(lines, "(r3) SRC["), 0u) << out;
    EXPECT_EQ(count_containing(lines, "(r3) SNK/") + count_containing(lines, "(r3) SRC/"), 0u)
        << out;
    for (const char* name :
         {"SRC[0]: SOURCE CAP - [1] [Fixed] 5V 3A (15W) - [2] [Programmable|PPS] 3.3/11V 3A",
          "]: GOOD CRC", "SRC[1]: ACCEPT", "SRC[2]: PS RDY", "]: GET SINK CAP"}) {
        EXPECT_GT(count_containing(lines, name), 0u) << name << "\n" << out;
    }
    // The sink's objects as the standard's tables read them.
    EXPECT_EQ(count_containing(lines,
                               "SNK[0]: REQUEST - [1] (PDO #1: Fixed 5V) 3A (operating) / "
                               "3A (max) [comm_cap] [no_suspend]"),
              1u)
        << out;
    EXPECT_EQ(count_containing(lines,
                               "SNK[1]: REQUEST - [1] (PDO #2: Programmable|PPS 3.3/11V) "
                               "9V 3A [comm_cap] [no_suspend]"),
              1u)
        << out;
    EXPECT_EQ(count_containing(lines,
                               "SNK[2]: SINK CAP - [1] [Fixed] 5V 3A (15W) [comm_cap] - "
                               "[2] [Fixed] 9V 3A (27W) [comm_cap]"),
              1u)
        << out;
}

}  // namespace
