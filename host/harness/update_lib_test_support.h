// Test support for the update package library: a card image behind the
// storage service, and whole-file access from a test body.
#pragma once

#include "harness/card_test.h"

namespace update_test {

using card_test::CardTest;
using card_test::read_file;
using card_test::write_file;

}  // namespace update_test
