#include "devices/card_slot.h"

#include <memory>

#include "mcu/gpio_model.h"
#include "mcu/rcc_model.h"
#include "mcu/sdmmc_model.h"

namespace board {

namespace {
std::unique_ptr<CardModel>& slot() {
    static std::unique_ptr<CardModel> card;
    return card;
}
}  // namespace

CardModel* card_attach(const std::string& image_path, const CardConfig& config,
                       std::string* error) {
    mcu::rcc_model();
    mcu::gpio_model();
    mcu::SdmmcModel& controller = mcu::sdmmc1_model();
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
    controller.set_card(card.get());
    slot() = std::move(card);
    return slot().get();
}

void card_detach() {
    mcu::sdmmc1_model().set_card(nullptr);
    slot().reset();
}

CardModel* card() {
    return slot().get();
}

}  // namespace board
