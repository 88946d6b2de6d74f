/*
 * Marks the staff office open and initialises its assigned pad.
 */
#include "game/progression/HRItem.h"

#include "game/progression/HREmployItem.h"

void HRItem::Unlock() {
    bIsUnlock = true;
    if (::HREmployItem* pad = HREmployItem.get()) pad->Init();
}
