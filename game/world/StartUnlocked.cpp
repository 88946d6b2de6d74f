/*
 * Unlocks the listed shelves when the scene starts, then the machines, then the crops, passing
 * over empty references.
 */
#include "game/world/StartUnlocked.h"

#include "game/world/CropItem.h"
#include "game/world/ProductionItem.h"
#include "game/world/ShelvesItem.h"

void StartUnlocked::OnStart() {
    for (auto& shelf : List_Shelves)
        if (shelf) shelf->Unlock();
    for (auto& machine : List_Productions)
        if (machine) machine->Unlock();
    for (auto& crop : List_Crops)
        if (crop) crop->Unlock();
}
