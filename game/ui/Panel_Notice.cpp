/*
 * Writes each notice into the slot at currIndex and then advances, wrapping at the end: with 3
 * slots, index 2 is followed by 0.
 */
#include "game/ui/Panel_Notice.h"

#include "game/ui/Item_Notice.h"

void Panel_Notice::ShowNotice(const std::string& notice, int32_t /*noticeType*/) {
    if (List_Notice.empty()) return;
    const int32_t count = static_cast<int32_t>(List_Notice.size());
    if (currIndex < 0 || currIndex >= count) currIndex = 0;
    if (Item_Notice* slot = List_Notice[static_cast<size_t>(currIndex)].get()) slot->Init(notice);
    currIndex = (currIndex + 1) % count;
}
