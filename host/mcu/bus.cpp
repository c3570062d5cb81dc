// The register bus: address windows to models.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "mcu/mcu.h"
#include "mcu/mpu_model.h"
#include "mcu/processor.h"
#include "mcu/processor_internal.h"
#include "mcu/rcc_model.h"

namespace mcu {
namespace {

struct Window {
    uint32_t base;
    uint32_t size;
    Peripheral* model;
    std::string name;
};

std::vector<Window>& windows() {
    static auto* w = new std::vector<Window>();
    return *w;
}

std::vector<BusAccess>* trace = nullptr;

inline void record(uint32_t address, uint32_t value, bool write) {
    if (__builtin_expect(trace != nullptr, 0)) {
        processor::HostScope host;
        trace->push_back({address, value, write});
    }
}

bool contains(const Window& w, uint32_t address) {
    return address >= w.base && address - w.base < w.size;
}

// The windows by 1 KiB page, filled on first use and dropped whenever a
// window comes or goes: a page lying wholly inside one window and touching
// no other answers at once, and remembers the RCC generation at which its
// gate was last seen open.
constexpr unsigned kPageBits = 10;
constexpr unsigned kChunkBits = 20;
constexpr uint32_t kPagesPerChunk = 1u << (kChunkBits - kPageBits);

struct Page {
    bool filled = false;
    const Window* whole = nullptr;
    uint64_t open_generation = 0;      // 0: not known to be open
    std::vector<const Window*> parts;  // otherwise: those touching it, innermost first
};

std::unique_ptr<Page[]>* pages() {
    static auto* table = new std::unique_ptr<Page[]>[1u << (32 - kChunkBits)];
    return table;
}

void drop_pages() {
    for (uint32_t i = 0; i < (1u << (32 - kChunkBits)); i++) {
        pages()[i].reset();
    }
}

Page& page_of(uint32_t address) {
    std::unique_ptr<Page[]>& chunk = pages()[address >> kChunkBits];
    Page* page;
    if (__builtin_expect(chunk != nullptr, 1)) {
        page = &chunk[(address >> kPageBits) & (kPagesPerChunk - 1)];
        if (__builtin_expect(page->filled, 1)) {
            return *page;
        }
    }
    processor::HostScope host;
    if (chunk == nullptr) {
        chunk.reset(new Page[kPagesPerChunk]);
    }
    page = &chunk[(address >> kPageBits) & (kPagesPerChunk - 1)];
    const uint32_t first = address & ~((1u << kPageBits) - 1);
    const uint64_t end = uint64_t(first) + (1u << kPageBits);
    for (const Window& w : windows()) {  // smallest first
        if (w.base < end && first < uint64_t(w.base) + w.size) {
            page->parts.push_back(&w);
        }
    }
    if (page->parts.size() == 1 && page->parts[0]->base <= first &&
        uint64_t(page->parts[0]->base) + page->parts[0]->size >= end) {
        page->whole = page->parts[0];
    }
    page->filled = true;
    return *page;
}

// The innermost window that holds the address, in its page.
const Window* find_in(const Page& page, uint32_t address) {
    if (page.whole != nullptr) {
        return page.whole;
    }
    for (const Window* w : page.parts) {
        if (contains(*w, address)) {
            return w;
        }
    }
    return nullptr;
}

const Window* find(uint32_t address) {
    return find_in(page_of(address), address);
}

[[noreturn]] void bus_error(const std::string& what) {
    if (processor::running() && processor::hooks().stop) {
        processor::HostScope host_scope;
        std::string who = processor::hooks().who ? processor::hooks().who() : "host code";
        processor::hooks().stop(processor::Stop::Error, "bus: " + what + ", in " + who);
    }
    std::fprintf(stderr, "bus: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

inline void check_caller(const char* what) {
    const processor::internal::State& s = processor::internal::st();
    if (s.running && s.hooks.check_caller) {
        s.hooks.check_caller(what);
    }
}

// A gated peripheral answers only while its bus clock runs and its reset is
// released, as on the chip (where the access would hang or read nothing).
// Remembers an open gate for a page that one window covers (the RCC model
// may attach itself while the gate is asked about, so the page is looked up
// afresh).
void note_open(const Window& w, uint32_t address) {
    Page& page = page_of(address);
    if (page.whole == &w) {
        page.open_generation = RccModel::generation();
    }
}

void check_gate(const Window& w, uint32_t address, bool write) {
    ClockGate gate = w.model->clock_gate(address - w.base);
    if (gate.enr == 0) {
        note_open(w, address);
        return;
    }
    GateState state;
    {
        processor::HostScope host;
        state = gate_state(gate);
    }
    if (state == GateState::Open) {
        note_open(w, address);
        return;
    }
    processor::HostScope host_scope;
    std::string name = gate.name != nullptr ? gate.name : w.name;
    bus_error(std::string(write ? "write to " : "read of ") + processor::hex32(address) + ": " +
              name +
              (state == GateState::ClockOff ? " accessed with its bus clock off"
                                            : " accessed while held in reset"));
}

// The built-in models and those the bus itself consults, attached before any
// window is looked up (an attachment moves the windows).
bool models_attached = false;
inline void attach_models() {
    if (__builtin_expect(!models_attached, 0)) {
        processor::attach_builtins();
        models_attached = true;
        processor::HostScope host;
        rcc_model();
        mpu_model();
    }
}

}  // namespace

void bus_attach(uint32_t base, uint32_t size, Peripheral* model, const char* name) {
    for (const Window& w : windows()) {
        bool overlap = base < w.base + w.size && w.base < base + size;
        bool nested = (base >= w.base && base + size <= w.base + w.size) ||
                      (w.base >= base && w.base + w.size <= base + size);
        if (overlap && !nested) {
            processor::HostScope host_scope;
            bus_error("window " + std::string(name) + " at " + processor::hex32(base) +
                      " overlaps " + w.name + " at " + processor::hex32(w.base));
        }
    }
    drop_pages();
    auto& w = windows();
    auto at = w.begin();
    while (at != w.end() && at->size <= size) {
        ++at;
    }
    w.insert(at, Window{base, size, model, name});
}

void bus_detach(Peripheral* model) {
    auto& w = windows();
    for (auto it = w.begin(); it != w.end();) {
        it = it->model == model ? w.erase(it) : it + 1;
    }
    drop_pages();
}

// A bus master gets no answer from an unclocked peripheral: a transfer error.
bool master_gate_open(const Window& w, uint32_t address) {
    if (page_of(address).open_generation == RccModel::generation()) {
        return true;
    }
    const ClockGate gate = w.model->clock_gate(address - w.base);
    bool open = gate.enr == 0 || gate_state(gate) == GateState::Open;
    if (open) {
        note_open(w, address);
    }
    return open;
}

bool bus_master_read(uint32_t address, unsigned size, uint32_t* value) {
    const Window* w = find(address);
    if (w == nullptr || !master_gate_open(*w, address)) {
        return false;
    }
    *value = w->model->read(address - w->base, size);
    return true;
}

bool bus_master_write(uint32_t address, uint32_t value, unsigned size) {
    const Window* w = find(address);
    if (w == nullptr || !master_gate_open(*w, address)) {
        return false;
    }
    w->model->write(address - w->base, value, size);
    return true;
}

uint32_t bus_read(uint32_t address, unsigned size) {
    attach_models();
    check_caller("register read");
    processor::take_interrupts();
    Page& page = page_of(address);
    const Window* w = find_in(page, address);
    if (w == nullptr) {
        processor::HostScope host_scope;
        bus_error("read of " + processor::hex32(address) + ": no model claims the address");
    }
    if (page.open_generation != RccModel::generation()) {
        check_gate(*w, address, false);
    }
    uint32_t value;
    {
        processor::HostScope host;
        value = w->model->read(address - w->base, size);
    }
    record(address, value, false);
    // Reading a counter is waiting for it; every other repeated read is a
    // poll. Either moves time (outside the model's host scope, so that
    // interrupts taken meanwhile run as image code).
    if (w->model->read_waits(address - w->base)) {
        if (processor::running()) {
            processor::spin_step();
        }
    } else {
        processor::note_poll(address, value);
    }
    return value;
}

void bus_write(uint32_t address, uint32_t value, unsigned size) {
    attach_models();
    check_caller("register write");
    processor::take_interrupts();
    std::string fault;
    {
        processor::HostScope host;
        fault = mpu_model().write_fault(address);
    }
    if (!fault.empty()) {
        processor::HostScope host_scope;
        bus_error("MemManage fault: write of " + processor::hex32(value) + " to " +
                  processor::hex32(address) + ": " + fault);
    }
    Page& page = page_of(address);
    const Window* w = find_in(page, address);
    if (w == nullptr) {
        processor::HostScope host_scope;
        bus_error("write of " + processor::hex32(value) + " to " + processor::hex32(address) +
                  ": no model claims the address");
    }
    if (page.open_generation != RccModel::generation()) {
        check_gate(*w, address, true);
    }
    record(address, value, true);
    processor::note_write();
    {
        processor::HostScope host;
        w->model->write(address - w->base, value, size);
    }
    processor::take_interrupts();
}

void bus_unimplemented(const char* model, uint32_t address, bool write) {
    processor::HostScope host_scope;
    bus_error(std::string(write ? "write to " : "read of ") + processor::hex32(address) +
              ": register not implemented by model " + model);
}

void bus_trace_start() {
    processor::HostScope host;
    delete trace;
    trace = new std::vector<BusAccess>();
}

std::vector<BusAccess> bus_trace_stop() {
    processor::HostScope host;
    std::vector<BusAccess> out;
    if (trace != nullptr) {
        out.swap(*trace);
        delete trace;
        trace = nullptr;
    }
    return out;
}

void model_error(const std::string& what) {
    processor::HostScope host_scope;
    bus_error(what);
}

namespace {
std::string& reset_cause() {
    static auto* cause = new std::string();
    return *cause;
}
}  // namespace

void set_reset_cause(const std::string& cause) {
    reset_cause() = cause;
}

void system_reset() {
    for (const Window& w : windows()) {
        processor::HostScope host;
        w.model->reset();
    }
    if (processor::running() && processor::hooks().stop) {
        processor::HostScope host_scope;
        std::string who = processor::hooks().who ? processor::hooks().who() : "host code";
        std::string report = "system reset requested by " + who;
        if (!reset_cause().empty()) {
            report += " after " + reset_cause();
            reset_cause().clear();
        }
        processor::hooks().stop(processor::Stop::Reset, report);
    }
    std::fprintf(stderr, "mcu: system reset outside a run\n");
    std::abort();
}

}  // namespace mcu
