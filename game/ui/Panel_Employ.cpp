/*
 * Opens the employee panel and runs a one-time introduction governed by two stored flags.
 * GetDiamondGuideGet tells whether the gift coins were given, and GetDiamondGuide whether the
 * introductory purchase was made. Init reads both, and IntroductionPurchase sets the second, which
 * ends the introduction.
 */
#include "game/ui/Panel_Employ.h"

#include "engine/app/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"
#include "game/characters/RoleManager.h"
#include "game/data/UserDataManager.h"
#include "game/ui/EmployUIItem.h"
#include "game/ui/UIManager.h"

void Panel_Employ::Init() {
    Panel_Base::Init();
    gameObject().SetActive(true);
    purchaseHandle_ = Rehook(
        Btn_Purchase.get(), purchaseHandle_, [this] { IntroductionPurchase(); }, *this);
    InitRows();
    auto& data = UserDataManager::Instance();
    engine::GameObject* guide = go_Guide.get();
    if (data.GetDiamondGuide()) {
        if (guide) guide->SetActive(false);
        return;
    }
    // Reopening before the purchase shows the guide again without a second gift, because this flag
    // is stored separately.
    if (!data.GetDiamondGuideGet()) {
        data.AddCoin(GuideGiftCoins);
        UIManager::Instance().RefreshCoinText();
        data.SetDiamondGuideGet(true);
    }
    if (guide) guide->SetActive(true);
}

void Panel_Employ::InitRows() {
    for (auto& row : List_EmployUIItem)
        if (EmployUIItem* item = row.get()) item->Init();
}

void Panel_Employ::IntroductionPurchase() {
    auto& data = UserDataManager::Instance();
    data.SubDiamond(GuideDiamondPrice);
    UIManager::Instance().RefreshDiamondText();
    AudioManager::Instance().PlayEffect("Effect_Buy");
    data.AddLevel(0, 1);
    // Redraws the rows after the level change, as they were last initialised before it.
    InitRows();
    RoleManager::Instance().CreateEmployee(engine::Random::Range(2, 4), true);
    Exit();
    if (engine::GameObject* guide = go_Guide.get()) guide->SetActive(false);
    if (!data.GetDiamondGuide()) data.SetDiamondGuide(true);
}

// Detaches the base close handlers as well as hiding; the next Init attaches them again.
void Panel_Employ::Exit() {
    Panel_Base::Exit();
    gameObject().SetActive(false);
}
