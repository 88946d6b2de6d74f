#include "game/core/GameManager.h"

#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "game/ads/ADManager.h"
#include "game/characters/GameSceneManager.h"
#include "game/characters/RoleManager.h"
#include "game/core/DebugTool.h"
#include "game/core/GameSettings.h"
#include "game/data/UserDataManager.h"
#include "game/progression/AreaManager.h"

void GameManager::OnCreate() {
    MonoSingleton::OnCreate();
    // The spawner first (it restores the workers), then the section registry, then the rooms.
    if (::RoleManager* roles = roleManager.get()) roles->InitData();
    if (::AreaManager* areas = AreaManager.get()) areas->InitData();
    if (::GameSceneManager* rooms = SceneManager.get()) rooms->InitData();
    // The very first start shows no banner; the daily refresh asks for it after a while instead.
    if (!UserDataManager::Instance().GetFirstLogin()) ADManager::Instance().ShowBannerAD();
    CheckBalances();
}

bool GameManager::CheckBalances() {
    const auto& settings = GameSettings::Get();
    auto& data = UserDataManager::Instance();
    auto check = [](const char* what, int64_t value, int64_t limit) {
        if (value >= 0 && value <= limit) return true;
        engine::Log::Error(DebugTool::FormatLine(
            DebugType::GameLogic, std::string("the saved ") + what + " balance " + std::to_string(value) +
                                      " lies outside 0 to " + std::to_string(limit) + "; the game closes"));
        return false;
    };
    const bool ok =
        check("coin", data.GetCoin(), settings.maxCoin) && check("diamond", data.GetDiamond(), settings.maxDiamond);
    if (!ok) engine::Application::Quit(1);
    return ok;
}
