#pragma once
// Keeps the two daily advert counters honest and asks for the banner a fixed time into the run.
// A game day starts at 06:00 local time: when that moment lies between the last-seen time and
// the start, the counters start again at zero, and a timer does the same when the next 06:00
// arrives while the game runs (once per run). The banner is asked for once, 180 s of game time
// after the application started.
#include <cstdint>

#include "engine/routine/RoutineScheduler.h"
#include "game/core/MonoSingleton.h"

class UpdateManager : public MonoSingleton<UpdateManager> {
public:
    float timeLimit = 180.0f;
    bool hasCalledFunction = false;

    template <class V>
    void Fields(V& v) {
        MonoSingleton::Fields(v);
        v("timeLimit", timeLimit);
    }

    void OnStart() override;
    void OnUpdate() override;

    // The next refresh moment as a local instant (milliseconds, local time counted as UTC):
    // today at 06:00 before six, otherwise tomorrow at 06:00.
    static int64_t GetNextRefreshTime(int64_t localNowMs);
    // Whether the start must reset: the last-seen time (seconds) lies before today's 06:00 and
    // now is at or after it.
    static bool ResetDueAtStart(int64_t lastSeenSeconds, int64_t localNowMs);

private:
    void CheckRefreshDailyData();
    static void ResetDailyData();
    static void CallYourFunction();
    engine::Routine RefreshTimer(float seconds);
    engine::RoutineHandle refreshCor_;
};
