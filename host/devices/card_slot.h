// A card slot: an SD/MMC controller with an eMMC or SD card behind it,
// backed by a card image file (N * 512 bytes, e.g. made with `mkcard
// create`). The simulator's board has one, behind SDMMC1 (sim::card_slot()).
//
//   std::string error;
//   board::CardModel* card = sim::card_slot().attach("card.img", {}, &error);
//   card->set_fault({board::CardFault::Silent, /*from_block=*/100, {}});
//   card->set_power_cut({/*after_blocks=*/40, {}, /*torn_bytes=*/256});
//
// Host only.
#pragma once

#include <memory>
#include <string>

#include "devices/card_model.h"

namespace board {

class CardSlot {
  public:
    explicit CardSlot(mcu::SdmmcModel& controller);

    // Replaces any card attached before. nullptr, with *error, when the image
    // cannot be opened or is too small for the card kind (SD: at least 1024
    // blocks when high capacity).
    CardModel* attach(const std::string& image_path, const CardConfig& config = {},
                      std::string* error = nullptr);
    // Leaves the slot empty: every command to the card times out.
    void detach();
    // The card in the slot, or nullptr.
    CardModel* card() const { return card_.get(); }

  private:
    mcu::SdmmcModel& controller_;
    std::unique_ptr<CardModel> card_;
};

}  // namespace board
