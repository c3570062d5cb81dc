// Power cuts placed by what the device does rather than by time: as the
// card's N-th block write lands, or as the N-th flash operation starts; and
// the count of both, by stage of the update, for an uninterrupted run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "sim/options.h"

namespace sim {

struct CutPlan {
    std::optional<uint64_t> at_write;  // 1: the first block write
    std::optional<uint64_t> at_flash;  // 1: the first erase or programming step
    size_t torn_bytes = 0;             // of the block being written when the power goes
    bool count = false;
};

// Before a run: counts the card's writes and the flash operations and, where
// the plan says, cuts the power there: the run ends as a power cut (the time
// of the cut lands in faults->power_cut_ns).
void cuts_arm(const CutPlan& plan, Faults* faults);
// The summary's "writes" member: {"card":N,"flash":M,"by_stage":[...]}.
std::string cuts_json();

}  // namespace sim
