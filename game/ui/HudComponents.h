#pragma once
// Makes the interface's components available to scenes by name: the HUD, every dialog panel
// and its rows, the crop control beside plots, and the daily refresh (idempotent).
void RegisterHudComponents();
