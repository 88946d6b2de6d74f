#include "game/ui/Item_Notice.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

void Item_Notice::Init(const std::string& notice) {
    // Off and on again restarts the slot's appearance animation (and ends its old timer).
    gameObject().SetActive(false);
    gameObject().SetActive(true);
    if (engine::Text* label = Text_Notice.get()) label->text = notice;
    if (Cor_DelayHide) StopRoutine(Cor_DelayHide);
    Cor_DelayHide = StartRoutine(DelayHide());
}

engine::Routine Item_Notice::DelayHide() {
    co_await engine::WaitForSeconds(ShowSeconds);
    Cor_DelayHide = {};
    gameObject().SetActive(false);
}
