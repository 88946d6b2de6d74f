#pragma once
// The game's analytics events, one function each, so every caller sends the same names and
// fields.
#include <cstdint>

// A staff purchase in the employee panel: one field named after the level row's ID (1 workers,
// 2 carry capacity, 3 walking speed) holding the row's level after the purchase.
void LogEmployEvent(int32_t rowId, int32_t level);
