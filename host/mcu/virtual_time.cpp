// Virtual time: the clock in nanoseconds, the queue of model events, the
// real-time pace, the time limit, and the busy-wait (poll) tracking that
// moves time while code waits on the hardware.
#include <thread>

#include "mcu/processor_internal.h"

namespace mcu::processor {
using namespace internal;

// Runs the events due up to t, in order, and leaves the clock there. A t in the past counts as
// now, so time does not run backwards, and a t beyond the limit is cut to the limit.
void advance_to(uint64_t t) {
    State& s = st();
    if (t < s.now) {
        t = s.now;
    }
    bool limited = s.time_limit != 0 && t > s.time_limit;
    uint64_t target = limited ? s.time_limit : t;
    if (s.pace > 0) {
        // Virtual time since set_pace, divided by the pace, gives the wall time due: at pace 2, 10
        // ms of virtual time take 5 ms. A lead of 200 us or less is not slept off; small leads add
        // up until one sleep covers them.
        auto due = s.wall_start + std::chrono::nanoseconds(static_cast<int64_t>(
                                      static_cast<double>(target - s.virtual_start) / s.pace));
        if (due > std::chrono::steady_clock::now() + std::chrono::microseconds(200)) {
            std::this_thread::sleep_until(due);
        }
    }
    while (!s.events.empty()) {
        auto it = s.events.begin();
        if (it->first.first > target) {
            break;
        }
        // An event scheduled for a time already past runs now, without moving the clock back.
        if (it->first.first > s.now) {
            s.now = it->first.first;
        }
        // The event leaves the queue and its index before it runs, so its function may schedule or
        // cancel freely. The loop looks at the front again each time, so a new event due by the
        // target runs in this same call.
        Event ev = std::move(it->second);
        s.event_index.erase(it->first.second);
        if (!ev.background) {
            s.foreground_events--;
        }
        s.events.erase(it);
        HostScope host;
        s.model_depth++;
        ev.fn();
        s.model_depth--;
    }
    s.now = target;
    if (limited) {
        HostScope host_scope;
        fail(Stop::TimeLimit, "virtual-time limit reached");
    }
}

void spin_step() {
    State& s = st();
    if (s.hooks.deliver) {
        return;  // chip mode: the poll's instructions cost its time
    }
    unsigned shift = s.spin_count < 6 ? s.spin_count : 6;
    s.spin_count++;
    // Steps grow 20, 40, 80 and so on to 640 ns, then 1280 is capped to 1000. A step also stops at
    // the next event, so the poll sees its effect at the time it happens.
    uint64_t step = 20ull << shift;
    if (step > 1000) {
        step = 1000;
    }
    uint64_t target = s.now + step;
    if (!s.events.empty() && s.events.begin()->first.first < target) {
        target = s.events.begin()->first.first;
    }
    advance_to(target);
    take_interrupts();
}

bool next_event(uint64_t* at, bool* background_only) {
    State& s = st();
    if (s.events.empty()) {
        return false;
    }
    *at = s.events.begin()->first.first;
    *background_only = s.foreground_events == 0;
    return true;
}

uint64_t internal::next_event_except(EventId id) {
    State& s = st();
    for (const auto& [key, event] : s.events) {
        // Ids are unique, so at most one entry is skipped before the earliest other event is
        // found.
        if (key.second != id) {
            return key.first;
        }
    }
    return UINT64_MAX;
}

void set_time_limit(uint64_t limit_ns) {
    st().time_limit = limit_ns;
}
void set_pace(double pace) {
    // From here on: a change of pace in the middle of a run does not jump.
    State& s = st();
    s.pace = pace;
    s.wall_start = std::chrono::steady_clock::now();
    s.virtual_start = s.now;
}
void set_livelock_ns(uint64_t ns) {
    st().livelock_ns = ns;
}

void note_progress() {
    State& s = st();
    s.poll_valid = false;
    s.spin_count = 0;
}

void note_write() {
    // IPSR is 0 outside handlers. A handler's writes do not count as progress, so they alone
    // cannot hide a livelock in the code it interrupted.
    if (ipsr() == 0) {
        note_progress();
    }
}

// Handlers poll too (a busy-wait in an interrupt): their time must pass as well.
void note_poll(uint32_t address, uint32_t value) {
    State& s = st();
    if (!s.running) {
        return;
    }
    // The first read of a value only starts the record; repeats move time. Another address or
    // value restarts the livelock span, but spin_count keeps its step length until note_progress.
    if (s.poll_valid && s.poll_address == address && s.poll_value == value) {
        if (s.now - s.poll_since > s.livelock_ns) {
            HostScope host_scope;
            fail(Stop::Livelock, "livelock: " + who() + " polls register " + hex32(address) +
                                     " (reads " + hex32(value) + ") for " +
                                     std::to_string((s.now - s.poll_since) / 1000000u) +
                                     " ms of virtual time with nothing changing");
        }
        spin_step();
        return;
    }
    s.poll_valid = true;
    s.poll_address = address;
    s.poll_value = value;
    s.poll_since = s.now;
}

}  // namespace mcu::processor

namespace mcu {

using processor::internal::st;
namespace internal = processor::internal;

uint64_t now_ns() {
    return st().now;
}

namespace {
EventId add_event(uint64_t at, std::function<void()> fn, bool background) {
    auto& s = st();
    EventId id = ++s.seq;
    // The key sorts by time, then id. Ids rise, so events set for the same time run in the order
    // they were added.
    internal::Key key{at, id};
    s.events.emplace(key, internal::Event{std::move(fn), background});
    s.event_index.emplace(id, key);
    if (!background) {
        s.foreground_events++;
    }
    return id;
}
}  // namespace

EventId schedule_at(uint64_t at_ns, std::function<void()> fn) {
    return add_event(at_ns, std::move(fn), false);
}
EventId schedule_in(uint64_t delay_ns, std::function<void()> fn) {
    return add_event(st().now + delay_ns, std::move(fn), false);
}
EventId schedule_background_at(uint64_t at_ns, std::function<void()> fn) {
    return add_event(at_ns, std::move(fn), true);
}

void cancel(EventId id) {
    auto& s = st();
    auto it = s.event_index.find(id);
    if (it == s.event_index.end()) {
        return;
    }
    auto ev = s.events.find(it->second);
    if (ev != s.events.end()) {
        // The foreground count must follow each way out of the queue, here and in advance_to,
        // because next_event uses it to tell whether only background work is left.
        if (!ev->second.background) {
            s.foreground_events--;
        }
        s.events.erase(ev);
    }
    s.event_index.erase(it);
}

}  // namespace mcu
