#pragma once
// Makes the HUD components available to scenes by name: "UIManager", "Panel_Notice",
// "Item_Notice" (idempotent).
void RegisterHudComponents();
