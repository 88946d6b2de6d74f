#pragma once
// Makes the worker and billboard components available to scenes and templates by name:
// "Npc_Employee", "FaceCameraYAxis", "SpriteLookAtCamera" (idempotent).
void RegisterStaffComponents();
