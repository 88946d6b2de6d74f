#pragma once
// Makes the joystick and tap components available to scenes by name: "Joystick", "DragImage",
// "VirtualJoystick", "ClickObject" (idempotent).
void RegisterGameInputComponents();
