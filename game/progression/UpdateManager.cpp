/*
 * Schedules the daily reset and the single banner request. On start, one reading of local time
 * decides whether a refresh was missed and how long the timer must wait for the next one. Both the
 * missed case and the timer end in ResetDailyData. The static date functions take the time as an
 * argument and read no clock.
 */
#include "game/progression/UpdateManager.h"

#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "game/ads/ADManager.h"
#include "game/core/GlobalConfig.h"
#include "game/data/UserDataManager.h"

namespace {
constexpr int64_t RefreshOffsetMs = int64_t{GlobalConfig::DailyRefreshHour} * 3600 * engine::Clock::kMsPerSecond;
}

void UpdateManager::OnStart() { CheckRefreshDailyData(); }

void UpdateManager::OnUpdate() {
    if (hasCalledFunction || engine::Time::time() < timeLimit) return;
    hasCalledFunction = true;
    CallYourFunction();
}

int64_t UpdateManager::GetNextRefreshTime(int64_t localNowMs) {
    const int64_t today = engine::Clock::StartOfDay(localNowMs) + RefreshOffsetMs;
    // Exactly at the refresh moment the answer is tomorrow, so the wait is a full day and not
    // zero; one second earlier the wait is one second.
    return localNowMs < today ? today : today + engine::Clock::kMsPerDay;
}

bool UpdateManager::ResetDueAtStart(int64_t lastSeenSeconds, int64_t localNowMs) {
    const int64_t refresh = engine::Clock::StartOfDay(localNowMs) + RefreshOffsetMs;
    // Compared in whole seconds (the refresh moment is one), so no stored value overflows.
    return lastSeenSeconds < refresh / engine::Clock::kMsPerSecond && localNowMs >= refresh;
}

void UpdateManager::CheckRefreshDailyData() {
    const int64_t now = engine::Clock::LocalNowMs();
    if (ResetDueAtStart(UserDataManager::Instance().GetLastLoginTime(), now)) ResetDailyData();
    const double wait = double(GetNextRefreshTime(now) - now) / double(engine::Clock::kMsPerSecond);
    if (refreshCor_) StopRoutine(refreshCor_);
    refreshCor_ = StartRoutine(RefreshTimer(static_cast<float>(wait)));
}

engine::Routine UpdateManager::RefreshTimer(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // The handle is dropped as the routine ends, so a later CheckRefreshDailyData does not stop a
    // finished timer.
    refreshCor_ = {};
    ResetDailyData();
}

void UpdateManager::ResetDailyData() {
    auto& data = UserDataManager::Instance();
    data.SetWatchADCount(0);
    data.SetWatchADCoinCount(0);
}

void UpdateManager::CallYourFunction() { ADManager::Instance().ShowBannerAD(); }
