#include "game/ui/Panel_Employ.h"

#include "engine/scene/GameObject.h"

void Panel_Employ::Init() { gameObject().SetActive(true); }

void Panel_Employ::Exit() { gameObject().SetActive(false); }

bool Panel_Employ::IsOpen() const { return gameObject().activeSelf(); }
