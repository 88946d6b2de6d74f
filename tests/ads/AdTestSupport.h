/*
 * SetUp prepares the player record, analytics and music, but no advert service: a test calls Start
 * for that, then moves time with StepFor or StepUntil and reads the outcome from the log, the
 * analytics, the music and the service. Services, analytics, network state and player record are
 * global, so TearDown resets them for the next test.
 */
#pragma once
// A world with what the advert manager leans on: a fresh player record in a scratch folder, an
// audio manager with one playing music track, a local advert service with the given behaviour,
// and analytics captured in memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/LocalAdService.h"
#include "engine/analytics/Analytics.h"
#include "engine/app/Application.h"
#include "engine/app/Network.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"
#include "game/ads/ADManager.h"
#include "game/audio/AudioManager.h"
#include "game/data/UserDataManager.h"
#include "tests/support/TestSupport.h"

namespace ads_testing {

struct RecordedEvent {
    std::string name;
    std::vector<engine::AnalyticsField> fields;
    // Gives an empty string when the field is absent; a field holding something other than a
    // string makes std::get throw.
    std::string Text(const std::string& field) const {
        for (const auto& f : fields)
            if (f.name == field) return std::get<std::string>(f.value);
        return {};
    }
};

// Writes into a vector owned by the fixture, so events stay readable whatever happens to the sink.
// The vector must outlive it, which is why TearDown unsets the sink.
class MemorySink : public engine::AnalyticsSink {
public:
    explicit MemorySink(std::vector<RecordedEvent>& events) : events_(events) {}
    void Record(int64_t, std::string_view event, const std::vector<engine::AnalyticsField>& fields) override {
        events_.push_back({std::string(event), fields});
    }

private:
    std::vector<RecordedEvent>& events_;
};

constexpr float kStep = 1.0f / 60.0f;

class AdWorld : public testing::Test {
protected:
    void SetUp() override {
        // The path and the reset come before Load, so the record is read from the scratch folder.
        engine::Application::SetPersistentDataPath(dataDir.path());
        UserDataManager::ResetForTests();
        {
            testing_support::LogCapture quiet;
            UserDataManager::Instance().Load();
        }
        engine::Network::SetReachable(true);
        engine::Analytics::SetSink(std::make_unique<MemorySink>(analytics));
        auto& audioObject = world.CreateObject("AudioManager");
        audio = &audioObject.AddComponent<AudioManager>();
        auto& track = world.CreateObject("Music_Bg", &audioObject);
        music = &track.AddComponent<engine::AudioSource>();
        music->clip = "Music_Bg";
        music->loop = true;
        music->Play();
        audio->List_Music.push_back(music);
        audio->InitData();
    }
    void TearDown() override {
        engine::AdServices::Remove();
        engine::Analytics::SetSink(nullptr);
        engine::Network::SetReachable(true);
        UserDataManager::ResetForTests();
    }

    // Installs a local service and starts the manager over it.
    engine::LocalAdService& Start(engine::LocalAdConfig config = {}) {
        auto owned = std::make_unique<engine::LocalAdService>(config);
        // The raw pointer is taken before ownership moves to AdServices, and is valid only until
        // the service is removed or replaced.
        service = owned.get();
        engine::AdServices::Install(std::move(owned));
        ads().InitAdSdk();
        return *service;
    }
    ADManager& ads() { return ADManager::Instance(); }
    void StepFor(float seconds) { testing_support::StepFor(world, seconds, kStep); }
    bool StepUntil(const std::function<bool()>& condition, float limit = 30) {
        // The helper returns a negative number when the limit passes first, which becomes false
        // here.
        return testing_support::StepUntil(world, condition, limit, kStep) >= 0;
    }
    // Needs Start first, as service is null until then.
    bool Ready(engine::AdPlacement placement) const { return service->IsReady(placement, ""); }
    bool Said(const std::string& line) const { return log.Contains(line); }

    // Declared first and so destroyed last: the scratch folder outlives the world.
    testing_support::TempDir dataDir;
    engine::World world;
    testing_support::LogCapture log;
    std::vector<RecordedEvent> analytics;
    AudioManager* audio = nullptr;
    engine::AudioSource* music = nullptr;
    engine::LocalAdService* service = nullptr;
};

}  // namespace ads_testing
