/*
 * Counts card writes and flash operations per update stage, and can end the run at a chosen one.
 * cuts_arm clears the shared counts and puts hooks on the card and flash models; during the run
 * these count, or call cut, which stores the virtual time and stops the processor. The Faults
 * pointer is kept, so its object must outlive the run.
 */
#include "sim/power_cuts.h"

#include <map>

#include "devices/card_slot.h"
#include "mcu/flash_model.h"
#include "mcu/mcu.h"
#include "mcu/processor.h"
#include "sim/board.h"
#include "sim/update_run.h"

namespace sim {

namespace {

struct Counts {
    uint64_t card = 0, flash = 0;
};

Counts total;
std::map<int, Counts> by_stage;
Faults* cut_faults = nullptr;

[[noreturn]] void cut() {
    mcu::processor::HostScope host;
    cut_faults->power_cut_ns = mcu::now_ns();
    mcu::processor::hooks().stop(mcu::processor::Stop::TimeLimit, "power cut");
    __builtin_unreachable();
}

}  // namespace

void cuts_arm(const CutPlan& plan, Faults* faults) {
    cut_faults = faults;
    total = {};
    by_stage.clear();
    if (board::CardModel* card = sim::card_slot().card()) {
        if (plan.at_write) {
            // The N-th write is the one that lands after N - 1 whole ones.
            card->set_power_cut({*plan.at_write - 1, {}, plan.torn_bytes});
            card->set_power_lost_hook([] { cut(); });
        }
        card->set_write_hook([] {
            mcu::processor::HostScope host;
            total.card++;
            by_stage[update_run_progress().stage].card++;
        });
    }
    // Captured by value because the hook runs long after the reference to the plan may have ended.
    const std::optional<uint64_t> at_flash = plan.at_flash;
    mcu::flash_model().set_operation_hook([at_flash](uint64_t n) {
        // Checked before counting, and cut does not return, so the operation the power fails on is
        // left out of the totals.
        if (at_flash && n == *at_flash) {
            cut();
        }
        mcu::processor::HostScope host;
        total.flash++;
        by_stage[update_run_progress().stage].flash++;
    });
}

std::string cuts_json() {
    std::string out = "{\"card\":" + std::to_string(total.card) +
                      ",\"flash\":" + std::to_string(total.flash) + ",\"by_stage\":[";
    bool first = true;
    // Stages come out in ascending order; one without writes or operations has no entry.
    for (const auto& [stage, c] : by_stage) {
        out += std::string(first ? "" : ",") + "{\"stage\":" + std::to_string(stage) +
               ",\"card\":" + std::to_string(c.card) + ",\"flash\":" + std::to_string(c.flash) +
               "}";
        first = false;
    }
    return out + "]}";
}

}  // namespace sim
