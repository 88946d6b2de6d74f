#pragma once
// Makes the character components available to scenes and templates by name:
// "PlayerController", "FaceTarget", "RoleManager" (idempotent).
void RegisterCharacterComponents();
