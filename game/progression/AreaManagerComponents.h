#pragma once
// Makes "AreaManager" available to scenes by name (idempotent).
void RegisterAreaManagerComponents();
