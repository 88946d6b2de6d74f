/*
 * Turns the user data into what the HUD shows and routes button clicks and outside calls to the
 * panels. The balance labels are read from the user data on refresh, so callers change the data
 * first and refresh afterwards. A coin refresh also compares the balance with the last one shown
 * and floats the difference. The guide hint and the gain label each run as a routine whose handle
 * is kept, so a newer request can stop the running one.
 */
#include "game/ui/UIManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/TimeTool.h"
#include "game/data/UserDataManager.h"
#include "game/ui/OfflineEarnings.h"
#include "game/ui/Panel_Coin.h"
#include "game/ui/Panel_Crop.h"
#include "game/ui/Panel_Employ.h"
#include "game/ui/Panel_Notice.h"
#include "game/ui/Panel_Offline.h"
#include "game/ui/Panel_Rate.h"
#include "game/ui/Panel_Setting.h"
#include "game/ui/Panel_Store.h"

void UIManager::OnStart() {
    RefreshCoinText();
    RefreshDiamondText();
    HookButtons();
    auto& data = UserDataManager::Instance();
    if (data.GetFirstLogin()) {
        // Clearing the flag here lets the next start go past this branch to the offline offer.
        data.SetFirstLogin(false);
        return;
    }
    DealOfflineEarnings();
}

void UIManager::HookButtons() {
    auto hook = [this](engine::Button* button, int& handle, auto open) {
        if (!button) return;
        // Dropping the earlier listener keeps a repeated call from making one click open the panel
        // twice; handle 0 means nothing is hooked yet.
        if (handle) button->onClick.RemoveListener(handle);
        handle = button->onClick.AddListener(
            [open] {
                AudioManager::Instance().PlayEffect("Effect_Button");
                open();
            },
            *this);
    };
    hook(Btn_Setting.get(), settingHandle_, [this] {
        if (Panel_Setting* panel = panel_Setting.get()) panel->Init();
    });
    hook(Btn_Store.get(), storeHandle_, [this] {
        if (Panel_Store* panel = panel_Store.get()) panel->Init();
    });
    hook(Btn_Coin.get(), coinHandle_, [this] {
        if (Panel_Coin* panel = panel_Coin.get()) panel->Init();
    });
}

void UIManager::DealOfflineEarnings() {
    auto& data = UserDataManager::Instance();
    const int32_t amount =
        OfflineEarnings::Amount(TimeTool::GetCurrTimeDis(), data.GetLastLoginTime(), data.GetUnlockedCount());
    if (amount < 1) return;
    // The any has to hold an int32_t, the one type the panel accepts.
    if (::Panel_Offline* panel = Panel_Offline.get()) panel->Init(std::any(amount));
}

void UIManager::StoreLastSeen() { UserDataManager::Instance().SetLastLoginTime(TimeTool::GetCurrTimeDis()); }

void UIManager::OnApplicationPause(bool /*paused*/) { StoreLastSeen(); }

void UIManager::OnApplicationQuit() { StoreLastSeen(); }

void UIManager::OnDestroy() {
    // Only the registered instance writes the time, so destroying a duplicate leaves it alone.
    if (_instance.get() == this) StoreLastSeen();
}

void UIManager::RefreshCoinText() {
    const int64_t coin = UserDataManager::Instance().GetCoin();
    if (engine::Text* label = Text_Coin.get()) label->text = std::to_string(coin);
    // The mark starts at -1, so the first refresh only records the balance. After that, 100 to 130
    // floats "+30", a drop to 90 shows nothing but lowers the mark, and a return to 100 floats
    // "+10".
    if (shownCoin_ >= 0 && coin > shownCoin_) ShowCoinGain(coin - shownCoin_);
    shownCoin_ = coin;
}

void UIManager::RefreshDiamondText() {
    if (engine::Text* label = Text_Diamond.get())
        label->text = std::to_string(UserDataManager::Instance().GetDiamond());
}

void UIManager::ShowCoinGain(int64_t gained) {
    engine::Text* label = Text_CoinGain.get();
    // The caller records the new balance regardless, so a gain skipped here is not shown later.
    if (!label || !gameObject().activeInHierarchy()) return;
    // Gains that arrive while one is floating add up, so a stream of coins reads as one "+N".
    pendingGain_ = (coinGainCor_ ? pendingGain_ : 0) + gained;
    label->text = "+" + std::to_string(pendingGain_);
    // The stopped routine never reaches its closing reset, so the sum survives: 3 coins arriving
    // while "+5" floats restart the label as "+8".
    if (coinGainCor_) StopRoutine(coinGainCor_);
    coinGainCor_ = StartRoutine(CoinGainSequence());
}

engine::Routine UIManager::CoinGainSequence() {
    engine::Text* label = Text_CoinGain.get();
    if (!label) co_return;
    engine::GameObject& object = label->gameObject();
    engine::RectTransform& rect = engine::RectTransform::Of(object);
    // A hidden label is at rest, so its position is read only then. On a restart it is still
    // partway up, and reading it there would make each new float begin higher.
    if (!object.activeSelf()) coinGainBase_ = rect.anchoredPosition();
    object.SetActive(true);
    float elapsed = 0;
    while (elapsed < CoinGainSeconds) {
        // The rise is linear in time: at 0.45 s of 0.9 s the label is 20 units above its base.
        rect.SetAnchoredPosition({coinGainBase_.x, coinGainBase_.y + CoinGainRise * (elapsed / CoinGainSeconds)});
        co_await engine::WaitFrame();
        elapsed += engine::Time::deltaTime();
    }
    rect.SetAnchoredPosition(coinGainBase_);
    object.SetActive(false);
    // An empty handle marks the float as over, so the next gain counts from zero instead of adding
    // to this one.
    coinGainCor_ = {};
    pendingGain_ = 0;
}

engine::Vector2 UIManager::CoinCounterScreenPosition() const {
    const engine::GameObject* target = nullptr;
    if (const engine::Transform* icon = Transf_CoinIcon.get()) target = &icon->gameObject();
    else if (const engine::Text* label = Text_Coin.get()) target = &label->gameObject();
    if (!target) return {0.0f, float(engine::Screen::height())};
    const engine::RectTransform* rect = target->GetComponent<engine::RectTransform>();
    // Without a RectTransform there is no screen rectangle, so the transform's own position is
    // returned unconverted.
    if (!rect) return {target->transform().position().x, target->transform().position().y};
    const engine::Rect box = rect->screenRect();
    return {box.x + box.width / 2, box.y + box.height / 2};
}

void UIManager::ShowGuideUI(const std::string& guideText) {
    // Left running, the older routine would hide the newer hint early: for hints asked at 0 s and
    // 3 s, it would close the box at 5 s, although the second is due from 4 s to 8 s.
    if (hideTextCor) StopRoutine(hideTextCor);
    hideTextCor = StartRoutine(GuideSequence(guideText));
}

// The text is taken by value because the routine outlives the call; a reference could dangle after
// the first wait.
engine::Routine UIManager::GuideSequence(std::string guideText) {
    co_await engine::WaitForSeconds(GuideDelaySeconds);
    if (engine::Transform* box = Transf_Guide.get()) box->gameObject().SetActive(true);
    if (engine::Text* label = Text_Guide.get()) label->text = guideText;
    co_await engine::WaitForSeconds(GuideShowSeconds);
    // The box is looked up again after the wait, since a pointer taken before it could have gone
    // stale.
    if (engine::Transform* box = Transf_Guide.get()) box->gameObject().SetActive(false);
    hideTextCor = {};
}

void UIManager::ShowNotice(const std::string& notice, int32_t noticeType) {
    if (::Panel_Notice* strip = Panel_Notice.get()) strip->ShowNotice(notice, noticeType);
}

void UIManager::ShowEmployUI() {
    if (Panel_Employ* panel = panel_Employ.get()) panel->Init();
}

void UIManager::HideEmployUI() {
    if (Panel_Employ* panel = panel_Employ.get()) panel->Exit();
}

void UIManager::ShowRateUI() {
    if (Panel_Rate* panel = panel_Rate.get()) panel->Init();
}

void UIManager::ShowCropUI(const std::any& plot) {
    if (Panel_Crop* panel = panel_Crop.get()) panel->Init(plot);
}

void UIManager::HideCropUI() {
    // Deactivates the panel directly, whereas HideEmployUI leaves closing to the panel's own Exit.
    if (Panel_Crop* panel = panel_Crop.get()) panel->gameObject().SetActive(false);
}
