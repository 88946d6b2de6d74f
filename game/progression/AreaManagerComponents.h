#pragma once
// Makes the progression components (AreaManager, the pads, the guide goal, doors, hire pads)
// available to scenes by name (idempotent).
void RegisterAreaManagerComponents();
