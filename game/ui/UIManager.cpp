#include "game/ui/UIManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/data/UserDataManager.h"
#include "game/ui/Panel_Employ.h"
#include "game/ui/Panel_Notice.h"

void UIManager::RefreshCoinText() {
    if (engine::Text* label = Text_Coin.get()) label->text = std::to_string(UserDataManager::Instance().GetCoin());
}

void UIManager::ShowGuideUI(const std::string& guideText) {
    if (hideTextCor) StopRoutine(hideTextCor);
    hideTextCor = StartRoutine(GuideSequence(guideText));
}

engine::Routine UIManager::GuideSequence(std::string guideText) {
    co_await engine::WaitForSeconds(GuideDelaySeconds);
    if (engine::Transform* box = Transf_Guide.get()) box->gameObject().SetActive(true);
    if (engine::Text* label = Text_Guide.get()) label->text = guideText;
    co_await engine::WaitForSeconds(GuideShowSeconds);
    if (engine::Transform* box = Transf_Guide.get()) box->gameObject().SetActive(false);
    hideTextCor = {};
}

void UIManager::ShowNotice(const std::string& notice, int32_t noticeType) {
    if (::Panel_Notice* strip = Panel_Notice.get()) strip->ShowNotice(notice, noticeType);
}

void UIManager::ShowEmployUI() {
    if (::Panel_Employ* panel = Panel_Employ.get()) panel->Init();
}

void UIManager::HideEmployUI() {
    if (::Panel_Employ* panel = Panel_Employ.get()) panel->Exit();
}
