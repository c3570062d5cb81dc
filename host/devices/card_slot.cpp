/*
 * Opens an image, wraps it in a card model and connects that to the SDMMC controller; the slot
 * owns the model.
 */
#include "devices/card_slot.h"

#include "mcu/gpio_model.h"
#include "mcu/rcc_model.h"
#include "mcu/sdmmc_model.h"

namespace board {

CardSlot::CardSlot(mcu::SdmmcModel& controller) : controller_(controller) {}

CardModel* CardSlot::attach(const std::string& image_path, const CardConfig& config,
                            std::string* error) {
    // The controller needs its clock gate and pins on the bus.
    mcu::rcc_model();
    mcu::gpio_model();
    std::unique_ptr<CardImage> image = CardImage::open(image_path, error);
    if (!image) {
        return nullptr;
    }
    auto card = std::make_unique<CardModel>(std::move(image), config);
    if (card->capacity_blocks() == 0) {
        if (error)
            *error = "card image " + image_path + ": too small for this kind of card";
        return nullptr;
    }
    // The controller moves to the new card before the assignment below destroys any earlier one.
    controller_.set_card(card.get());
    card_ = std::move(card);
    return card_.get();
}

void CardSlot::detach() {
    // Disconnect first, so the controller holds no pointer to a destroyed card.
    controller_.set_card(nullptr);
    card_.reset();
}

}  // namespace board
