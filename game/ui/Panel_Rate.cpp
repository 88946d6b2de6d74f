/*
 * Pays the rating reward when the confirm button is pressed, records that the player has rated,
 * and closes the panel.
 */
#include "game/ui/Panel_Rate.h"

#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"
#include "game/core/GlobalConfig.h"
#include "game/data/UserDataManager.h"
#include "game/ui/UIManager.h"

void Panel_Rate::Init() {
    Panel_Base::Init();
    gameObject().SetActive(true);
    confirmHandle_ = Rehook(
        Btn_Confirm.get(), confirmHandle_, [this] { Confirm(); }, *this);
}

void Panel_Rate::Confirm() {
    AudioManager::Instance().PlayEffect("Effect_Button");
    auto& data = UserDataManager::Instance();
    data.AddDiamond(GlobalConfig::Int_RateGetDiamond);
    // The label is drawn from the stored balance, so this has to follow AddDiamond or it would
    // show the old number.
    UIManager::Instance().RefreshDiamondText();
    data.SetRated(true);
    OpenIOSReview();
    gameObject().SetActive(false);
}

void Panel_Rate::OpenIOSReview() {
    engine::Log::Info("OpenIOSReview Start!");
    engine::Log::Info("OpenIOSReview End!");
}
