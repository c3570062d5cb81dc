// Virtual time: the clock in nanoseconds, the queue of model events, the
// real-time pace, the time limit, and the busy-wait (poll) tracking that
// moves time while code waits on the hardware.
#include <algorithm>
#include <thread>

#include "mcu/processor_internal.h"

namespace mcu {

// The queue's inner operations; ModelEvent's friend.
struct EventEngine {
    static constexpr unsigned kPoolBits = 21;
    static constexpr uint32_t kPoolBlock = 256;
    // Four children a node: a shallower tree for the pop of the top that
    // every event's run begins with.
    static constexpr size_t kArity = 4;

    static bool before(const ModelEvent* a, const ModelEvent* b) {
        return a->at_ != b->at_ ? a->at_ < b->at_ : a->seq_ < b->seq_;
    }
    static void place(ModelEvent* ev, size_t pos) {
        processor::internal::st().heap[pos] = ev;
        ev->pos_ = static_cast<uint32_t>(pos);
    }
    static void sift_up(size_t pos) {
        auto& heap = processor::internal::st().heap;
        ModelEvent* ev = heap[pos];
        while (pos > 0) {
            size_t parent = (pos - 1) / kArity;
            if (!before(ev, heap[parent])) {
                break;
            }
            place(heap[parent], pos);
            pos = parent;
        }
        place(ev, pos);
    }
    static void sift_down(size_t pos) {
        auto& heap = processor::internal::st().heap;
        ModelEvent* ev = heap[pos];
        const size_t n = heap.size();
        for (;;) {
            size_t first = kArity * pos + 1;
            if (first >= n) {
                break;
            }
            size_t child = first;
            const size_t last = std::min(first + kArity, n);
            for (size_t c = first + 1; c < last; c++) {
                if (before(heap[c], heap[child])) {
                    child = c;
                }
            }
            if (!before(heap[child], ev)) {
                break;
            }
            place(heap[child], pos);
            pos = child;
        }
        place(ev, pos);
    }
    static void insert(ModelEvent* ev, uint64_t at) {
        auto& s = processor::internal::st();
        ev->at_ = at;
        ev->seq_ = ++s.seq;
        if (!ev->background_) {
            s.foreground_events++;
        }
        if (s.heap.size() == s.heap.capacity()) {
            // Host memory, also when the idle task arms SysTick.
            processor::HostScope host;
            s.heap.reserve(s.heap.size() * 2 + 64);
        }
        s.heap.push_back(ev);
        sift_up(s.heap.size() - 1);
    }
    // Takes an armed event out of the queue; a pooled one goes back to the pool.
    static void remove(ModelEvent* ev) {
        auto& s = processor::internal::st();
        size_t pos = ev->pos_;
        ev->pos_ = ModelEvent::kNotArmed;
        if (!ev->background_) {
            s.foreground_events--;
        }
        ModelEvent* last = s.heap.back();
        s.heap.pop_back();
        if (last != ev) {
            place(last, pos);
            if (pos > 0 && before(last, s.heap[(pos - 1) / kArity])) {
                sift_up(pos);
            } else {
                sift_down(pos);
            }
        }
        if (ev->pool_index_ != ModelEvent::kNotArmed) {
            ev->fn_ = nullptr;
            s.pool_free.push_back(ev->pool_index_);
        }
    }
    static void run(ModelEvent* ev) {
        auto& s = processor::internal::st();
        processor::HostScope host;
        if (ev->pool_index_ != ModelEvent::kNotArmed) {
            // The slot may be reused by what the callback schedules.
            std::function<void()> fn = std::move(ev->fn_);
            remove(ev);
            s.model_depth++;
            fn();
            s.model_depth--;
            return;
        }
        remove(ev);
        s.model_depth++;
        ev->fn_();
        s.model_depth--;
    }
    static ModelEvent* slot(uint32_t index) {
        auto& s = processor::internal::st();
        return &s.pool_blocks[index / kPoolBlock][index % kPoolBlock];
    }
    static EventId add(uint64_t at, std::function<void()> fn, bool background) {
        auto& s = processor::internal::st();
        if (s.pool_free.empty()) {
            processor::HostScope host;
            uint32_t first = static_cast<uint32_t>(s.pool_blocks.size() * kPoolBlock);
            if (first + kPoolBlock > (1u << kPoolBits)) {
                model_error("virtual time: too many events scheduled at once");
            }
            s.pool_blocks.emplace_back(new ModelEvent[kPoolBlock]);
            for (uint32_t i = kPoolBlock; i-- > 0;) {
                slot(first + i)->pool_index_ = first + i;
                s.pool_free.push_back(first + i);
            }
        }
        ModelEvent* ev = slot(s.pool_free.back());
        s.pool_free.pop_back();
        ev->fn_ = std::move(fn);
        ev->background_ = background;
        insert(ev, at);
        return (ev->seq_ << kPoolBits) | ev->pool_index_;
    }
    // The armed event behind an id, or nullptr (run, cancelled or unknown).
    static ModelEvent* from_id(EventId id) {
        auto& s = processor::internal::st();
        uint32_t index = static_cast<uint32_t>(id & ((1u << kPoolBits) - 1));
        if (id == 0 || index >= s.pool_blocks.size() * kPoolBlock) {
            return nullptr;
        }
        ModelEvent* ev = slot(index);
        return ev->armed() && ev->seq_ == (id >> kPoolBits) ? ev : nullptr;
    }
};

}  // namespace mcu

namespace mcu::processor {
using namespace internal;

void advance_to(uint64_t t) {
    State& s = st();
    if (t < s.now) {
        t = s.now;
    }
    bool limited = s.time_limit != 0 && t > s.time_limit;
    uint64_t target = limited ? s.time_limit : t;
    if (s.pace > 0) {
        auto due = s.wall_start + std::chrono::nanoseconds(static_cast<int64_t>(
                                      static_cast<double>(target - s.virtual_start) / s.pace));
        if (due > std::chrono::steady_clock::now() + std::chrono::microseconds(200)) {
            std::this_thread::sleep_until(due);
        }
    }
    while (!s.heap.empty()) {
        ModelEvent* ev = s.heap.front();
        if (ev->at() > target) {
            break;
        }
        if (ev->at() > s.now) {
            s.now = ev->at();
        }
        EventEngine::run(ev);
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
    uint64_t step = 20ull << shift;
    if (step > 1000) {
        step = 1000;
    }
    uint64_t target = s.now + step;
    if (!s.heap.empty() && s.heap.front()->at() < target) {
        target = s.heap.front()->at();
    }
    advance_to(target);
    take_interrupts();
}

bool next_event(uint64_t* at, bool* background_only) {
    State& s = st();
    if (s.heap.empty()) {
        return false;
    }
    *at = s.heap.front()->at();
    *background_only = s.foreground_events == 0;
    return true;
}

uint64_t internal::next_event_except(EventId id) {
    State& s = st();
    if (s.heap.empty()) {
        return UINT64_MAX;
    }
    if (EventEngine::from_id(id) != s.heap.front()) {
        return s.heap.front()->at();
    }
    // The earliest other event is one of the top's children.
    uint64_t best = UINT64_MAX;
    for (size_t child = 1; child <= EventEngine::kArity && child < s.heap.size(); child++) {
        best = std::min(best, s.heap[child]->at());
    }
    return best;
}

void internal::clear_events() {
    State& s = st();
    while (!s.heap.empty()) {
        EventEngine::remove(s.heap.back());
    }
    s.foreground_events = 0;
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

EventId schedule_at(uint64_t at_ns, std::function<void()> fn) {
    return EventEngine::add(at_ns, std::move(fn), false);
}
EventId schedule_in(uint64_t delay_ns, std::function<void()> fn) {
    return EventEngine::add(st().now + delay_ns, std::move(fn), false);
}
EventId schedule_background_at(uint64_t at_ns, std::function<void()> fn) {
    return EventEngine::add(at_ns, std::move(fn), true);
}

void cancel(EventId id) {
    if (ModelEvent* ev = EventEngine::from_id(id)) {
        EventEngine::remove(ev);
    }
}

ModelEvent::~ModelEvent() {
    cancel();
}

void ModelEvent::set(std::function<void()> fn, bool background) {
    cancel();
    fn_ = std::move(fn);
    background_ = background;
}

void ModelEvent::arm_at(uint64_t at_ns) {
    if (armed()) {
        EventEngine::remove(this);
    }
    EventEngine::insert(this, at_ns);
}

void ModelEvent::arm_in(uint64_t delay_ns) {
    arm_at(st().now + delay_ns);
}

void ModelEvent::cancel() {
    if (armed()) {
        EventEngine::remove(this);
    }
}

}  // namespace mcu
