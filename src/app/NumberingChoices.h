#pragma once

#include "rename/RunOrder.h"
#include "rename/TakenDate.h"

// The numbering settings the program remembers per user beside the folders, in the
// settings store's section "setting": "Order" ("name" or "taken") and "Companions" ("0"
// or "1"). A value missing or not one of these reads as the default: by name, alone.
namespace rb::NumberingChoices {

struct Choices {
  rename::NumberingOrder order = rename::NumberingOrder::Name;
  rename::Companions companions = rename::Companions::Alone;
};

Choices Stored();
// A store that cannot be written fails, naming its key.
void Store(const Choices &choices);

}  // namespace rb::NumberingChoices
