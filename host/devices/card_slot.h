// The board's card slot: SDMMC1 with an eMMC or SD card behind it, backed by
// a card image file (N * 512 bytes, e.g. made with `mkcard create`).
//
//   std::string error;
//   board::CardModel* card = board::card_attach("card.img", {}, &error);
//   card->set_fault({board::CardFault::Silent, /*from_block=*/100, {}});
//   card->set_power_cut({/*after_blocks=*/40, {}, /*torn_bytes=*/256});
//
// Attaching also puts the RCC, GPIO and SDMMC1 models on the register bus if
// they are not there yet. Host only.
#pragma once

#include <string>

#include "devices/card_model.h"

namespace board {

// Replaces any card attached before. nullptr, with *error, when the image
// cannot be opened or is too small for the card kind (SD: at least 1024
// blocks when high capacity).
CardModel* card_attach(const std::string& image_path, const CardConfig& config = {},
                       std::string* error = nullptr);
// Leaves the slot empty: every command to the card times out.
void card_detach();
// The card in the slot, or nullptr.
CardModel* card();

}  // namespace board
