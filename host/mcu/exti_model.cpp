/*
 * Turns level changes on pins into latched edge flags and interrupts. The GPIO model reports each
 * input change to edge(), which checks the pin's port routing and trigger selection, latches the
 * rising or falling flag, and raises the line if it is unmasked. Register writes set up that
 * routing, selection and mask, and clear the flags. An edge latched while masked is not lost: the
 * write that unmasks its line raises it.
 */
#include "mcu/exti_model.h"

#include "mcu/gpio_model.h"

namespace mcu {

ExtiModel::ExtiModel() {
    reset();
}

void ExtiModel::reset() {
    rtsr_ = ftsr_ = rpr_ = fpr_ = imr_ = emr_ = 0;
    for (uint32_t& r : exticr_) {
        r = 0;
    }
}

uint32_t ExtiModel::read(uint32_t offset, unsigned size) {
    if (size != 4) {
        bus_unimplemented("EXTI", kBase + offset, false);
    }
    switch (offset) {
        case RTSR1:
            return rtsr_;
        case FTSR1:
            return ftsr_;
        case RPR1:
            return rpr_;
        case FPR1:
            return fpr_;
        case IMR1:
            return imr_;
        case EMR1:
            return emr_;
        default:
            if (offset >= EXTICR1 && offset <= EXTICR4) {
                return exticr_[(offset - EXTICR1) / 4];
            }
            bus_unimplemented("EXTI", kBase + offset, false);
    }
}

void ExtiModel::write(uint32_t offset, uint32_t value, unsigned size) {
    if (size != 4) {
        bus_unimplemented("EXTI", kBase + offset, true);
    }
    switch (offset) {
        case RTSR1:
            rtsr_ = value & 0xFFFFu;
            break;
        case FTSR1:
            ftsr_ = value & 0xFFFFu;
            break;
        case RPR1:
            // Zero bits leave their flags alone, so a driver can acknowledge one line without
            // losing an edge on another.
            rpr_ &= ~value;
            break;
        case FPR1:
            fpr_ &= ~value;
            break;
        case IMR1:
            imr_ = value & 0xFFFFu;
            // Unmasking a line with an edge pending raises it.
            for (unsigned n = 0; n < 16; ++n) {
                if ((imr_ & (rpr_ | fpr_)) & (1u << n)) {
                    irq_raise(kLine0Irqn + int(n));
                }
            }
            break;
        case EMR1:
            emr_ = value & 0xFFFFu;
            break;
        default:
            if (offset >= EXTICR1 && offset <= EXTICR4) {
                exticr_[(offset - EXTICR1) / 4] = value;
                break;
            }
            bus_unimplemented("EXTI", kBase + offset, true);
    }
}

void ExtiModel::edge(unsigned port, unsigned pin, bool rising) {
    // Each routing register serves four pins, one byte apiece holding the port number. Pin 6 is in
    // exticr_[1], bits 16 to 23.
    unsigned routed = (exticr_[pin / 4] >> (8 * (pin % 4))) & 0xFFu;
    uint32_t bit = 1u << pin;
    if (routed != port) {
        return;
    }
    if (rising && (rtsr_ & bit)) {
        rpr_ |= bit;
    } else if (!rising && (ftsr_ & bit)) {
        fpr_ |= bit;
    } else {
        return;
    }
    if (imr_ & bit) {
        // Pin 6 raises interrupt 11 + 6 = 17.
        irq_raise(kLine0Irqn + int(pin));
    }
}

ExtiModel& exti_model() {
    // The initializer runs once, so the bus window and the pin callback are registered a single
    // time. The model is never deleted, which keeps the captured pointer valid.
    static ExtiModel* model = [] {
        auto* m = new ExtiModel();
        bus_attach(ExtiModel::kBase, ExtiModel::kSize, m, "EXTI");
        gpio_model().on_input(
            [m](unsigned port, unsigned pin, bool level) { m->edge(port, pin, level); });
        return m;
    }();
    return *model;
}

}  // namespace mcu
