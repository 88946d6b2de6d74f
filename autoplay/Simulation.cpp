/*
 * Plays the game at a fixed sixty steps a second and returns what happened as a JSON report. For
 * each frame RunSimulation lets the Autoplayer queue input, steps the world, moves the fixed clock
 * on and has the Recorder compare the game's state with what it noted before. A restart destroys
 * the world and boots another, while the Recorder, the Autoplayer and the frame count live on.
 * User data, settings, the clock and the quit flag are shared by the whole process, so two runs
 * must not overlap in it.
 */
#include "autoplay/Simulation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "autoplay/Autoplayer.h"
#include "autoplay/WorldReader.h"
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "game/ads/ADManager.h"
#include "game/characters/CharacterMovement.h"
#include "game/characters/FaceTarget.h"
#include "game/characters/PlayerController.h"
#include "game/characters/RoleManager.h"
#include "game/core/DebugTool.h"
#include "game/core/GameSettings.h"
#include "game/core/GameStartup.h"
#include "game/data/UserDataManager.h"
#include "game/progression/AreaManager.h"
#include "game/world/FruitItem.h"
#include "game/world/ProductItem.h"
#include "game/world/ShelvesItem.h"

namespace autoplay {
namespace {

using engine::Json;

// RunSimulation also writes the 60 out in its own frame and clock arithmetic, so the two have to
// change together.
constexpr float kStep = 1.0f / 60.0f;
// A Monday morning; the fixed clock starts here so daily refreshes fall the same way every run.
constexpr int64_t kClockStartMs = 1767603600000LL;  // 2026-01-05 09:00 UTC
constexpr double kSampleEvery = 10;                 // seconds between the coin samples
// Guide steps from which sections 2 and 3 are open to workers.
constexpr int kSectionTwoStep = 27;
constexpr int kSectionThreeStep = 50;

// For the report only, 12.3456 becoming 12.35; comparisons use the unrounded time.
double Round2(double s) { return std::round(s * 100) / 100; }

// Null while the world has no component marked isPlayer. RunSimulation uses that to tell when a
// restarted game is up again.
PlayerController* FindPlayer(const engine::World& world) {
    for (PlayerController* p : world.FindObjectsOfType<PlayerController>())
        if (p->isPlayer) return p;
    return nullptr;
}

// The ids are sorted so that lists taken before and after a restart can be compared directly,
// whatever order the world hands out its components.
std::vector<int> OpenPads(const engine::World& world) {
    std::vector<int> open;
    for (engine::Component* pad : ComponentsNamed(world, "UnlockArea")) {
        const Json f = FieldsOf(*pad);
        if (BoolField(f, "bIsUnlocked")) open.push_back(static_cast<int>(IntField(f, "int_areaId")));
    }
    // Pads whose facility is hidden are inactive; count the inactive ones too.
    for (engine::Component* c : world.FindObjectsOfType<engine::Component>(true)) {
        // Active pads were taken by the first pass; without this test they would be listed twice.
        if (c->gameObject().activeInHierarchy() || TypeNameOf(*c) != "UnlockArea") continue;
        const Json f = FieldsOf(*c);
        if (BoolField(f, "bIsUnlocked")) open.push_back(static_cast<int>(IntField(f, "int_areaId")));
    }
    std::sort(open.begin(), open.end());
    return open;
}

// Coins landed so far on the pad the guide shows (0 when it shows none).
long long GuidePadPart(const engine::World& world) {
    for (PlayerController* p : world.FindObjectsOfType<PlayerController>()) {
        if (!p->isPlayer) continue;
        const FaceTarget* arrow = p->Arrow.get();
        engine::Transform* t = arrow ? arrow->target.get() : nullptr;
        if (!t) return 0;
        // Both component types are read through the same field name, and the first one found on
        // the target decides. A target with neither ends in the 0 below.
        for (const char* kind : {"UnlockArea", "EmployItem"})
            if (engine::Component* pad = ComponentNamed(t->gameObject(), kind))
                return IntField(FieldsOf(*pad), "int_getCoin");
    }
    return 0;
}

// Searches inactive objects as well. Callers take 0 to mean that the length is not known yet.
int GuideLength(const engine::World& world) {
    const AreaManager* areas = world.FindObjectOfType<AreaManager>(true);
    return areas ? static_cast<int>(areas->List_GuideTrans.size()) : 0;
}

// Writes down what happens, frame by frame.
class Recorder {
public:
    explicit Recorder(const SimOptions& options) : options_(options) {}

    // Takes the current user data as the baseline, so progress already in a save is not logged as
    // new. Call it after each start; the event lists, milestones and totals carry on across
    // restarts.
    void Begin(engine::World& world) {
        auto& data = UserDataManager::Instance();
        guideIndex_ = data.GetGuideIndex();
        padsPaid_ = data.GetUnlockedCount();
        for (int i = 0; i < 3; ++i) levels_[i] = data.GetLevel(i);
        // Set on the first start only, so that End measures from the beginning of the run and not
        // from the latest restart.
        if (!begun_) savesAtStart_ = data.SaveCount();
        begun_ = true;
        guideLength_ = std::max(guideLength_, GuideLength(world));
        // With no earlier count, the first sight of a shelf in the new world sets its level and
        // adds no deliveries.
        shelfStock_.clear();
    }

    // Logs the difference between the user data and the recorder's own copies. Call it once after
    // each World::Step, with the time at the end of that step. The order inside matters: paid pads
    // are logged before the pad on show is refreshed, and the current target is noted before
    // finished guide steps are logged.
    void Observe(engine::World& world, double now, const Autoplayer& player) {
        auto& data = UserDataManager::Instance();
        const long long coins = data.GetCoin();
        // Stays set once seen, even if the balance recovers.
        if (coins < 0) negative_ = true;
        // Counting up by one gives each pad its own entry: a rise from 3 to 5 logs counts 4 and 5,
        // both with this time and the details last noted.
        while (padsPaid_ < data.GetUnlockedCount()) {
            ++padsPaid_;
            pads_.push_back({{"count", padsPaid_},
                             {"area", currentPadArea_},
                             {"name", currentPadName_},
                             {"price", currentPadPrice_},
                             {"seconds", Round2(now)}});
            // A run that begins on a save with pads already paid does not pass 1 here, so it has
            // no firstPad and the page shows a dash.
            if (padsPaid_ == 1) milestones_["firstPad"] = Round2(now);
        }
        // The pad the guide shows, to know its price when it opens (the frame after, the guide
        // shows the next one).
        if (const PlayerController* p = FindPlayerOf(world)) {
            const FaceTarget* arrow = p->Arrow.get();
            if (engine::Transform* t = arrow ? arrow->target.get() : nullptr) {
                if (engine::Component* pad = ComponentNamed(t->gameObject(), "UnlockArea")) {
                    const Json f = FieldsOf(*pad);
                    currentPadPrice_ = IntField(f, "int_needCoin");
                    currentPadArea_ = IntField(f, "int_areaId");
                    currentPadName_ = t->gameObject().name();
                }
                if (guideTargets_.size() <= static_cast<size_t>(data.GetGuideIndex()))
                    guideTargets_.resize(data.GetGuideIndex() + 1);
                // Rewritten on each frame that has a target, so the last one shown during a step
                // is the one its entry gets.
                guideTargets_[data.GetGuideIndex()] = t->gameObject().name();
            }
        }
        while (guideIndex_ < data.GetGuideIndex()) {
            // The time taken runs from the end of the step before, or from 0 for the first: with
            // the last step at 100 and now at 130.5 it is 30.5. A second step finished in the same
            // frame gets 0.
            Json step = {{"index", guideIndex_}, {"seconds", Round2(now)}, {"took", Round2(now - lastStepAt_)}};
            if (static_cast<size_t>(guideIndex_) < guideTargets_.size()) step["target"] = guideTargets_[guideIndex_];
            guideSteps_.push_back(step);
            lastStepAt_ = now;
            ++guideIndex_;
            // Tested inside the loop, so a jump over several steps, say from 26 to 28, still
            // stamps step 27.
            if (guideIndex_ == kSectionTwoStep) milestones_["section2"] = Round2(now);
            if (guideIndex_ == kSectionThreeStep) milestones_["section3"] = Round2(now);
            if (guideLength_ > 0 && guideIndex_ == guideLength_) milestones_["lastGuideStep"] = Round2(now);
        }
        for (int i = 0; i < 3; ++i) {
            while (levels_[i] < data.GetLevel(i)) {
                ++levels_[i];
                // The names follow the index given to GetLevel, the same index Begin uses to fill
                // levels_.
                static const char* kRows[3] = {"workers", "capacity", "speed"};
                staff_.push_back({{"row", kRows[i]}, {"level", levels_[i]}, {"seconds", Round2(now)}});
            }
        }
        if (const RoleManager* roles = world.FindObjectOfType<RoleManager>()) {
            // The field may stay set on later frames, so only the first sighting is kept.
            if (roles->SpawnCharacterTwoCor && !milestones_.contains("routeTwo")) milestones_["routeTwo"] = Round2(now);
            if (roles->SpawnCharacterThreeCor && !milestones_.contains("routeThree"))
                milestones_["routeThree"] = Round2(now);
        }
        ObserveShelves(world);
        // True on the first frame and then twice per second of game time. The guide length is
        // asked for again because Begin may have found no AreaManager; taking the larger value
        // keeps it once known.
        if ((frame_++ % 30) == 0) {
            ObserveCustomers(world);
            guideLength_ = std::max(guideLength_, GuideLength(world));
        }
        if (now >= nextSample_) {
            // The time comes first in both kinds of row. The positions after it are the column
            // numbers that the plots in Report.cpp ask for, so new values belong at the end.
            coins_.push_back(Json::array({Round2(now), coins}));
            customersOverTime_.push_back(Json::array({Round2(now), served_, lost_}));
            // Adding the interval, instead of counting on from now, keeps a sample that falls a
            // frame late from shifting those after it.
            nextSample_ += kSampleEvery;
        }
        playerDeliveries_ = player.playerDeliveries();
        seconds_ = now;
    }

    // Before the world goes away: the counts that live in it.
    void End(engine::World& world) {
        // Added up because each restart brings a new world; calling this twice for the same world
        // would count its requests twice.
        if (const ADManager* ads = world.FindObjectOfType<ADManager>(true))
            interstitials_ += ads->InterstitialRequests();
        // Assigned and not added: the difference already covers the run since its first start.
        savesCounted_ = UserDataManager::Instance().SaveCount() - savesAtStart_;
    }

    Json Report(const std::string& stuck, const std::vector<RestartCheck>& restarts) const {
        const long long total = shelfDeliveries_;
        // Deliveries that were not the player's are credited to the workers: 40 landed with 10 by
        // the player leaves 30, a share of 0.75. Shelves are seen only as net changes per frame,
        // so the player's own count can be the larger, and the floor keeps the result from going
        // negative.
        const long long workers = std::max(0LL, total - playerDeliveries_);
        Json restartList = Json::array();
        for (const auto& r : restarts)
            restartList.push_back({{"seconds", Round2(r.seconds)},
                                   {"padsBefore", r.padsBefore},
                                   {"padsAfter", r.padsAfter},
                                   {"guideBefore", r.guideBefore},
                                   {"guideAfter", r.guideAfter},
                                   {"coinsBefore", r.coinsBefore},
                                   {"coinsAfter", r.coinsAfter},
                                   {"openPadsBefore", r.openBefore},
                                   {"openPadsAfter", r.openAfter},
                                   {"paidOnPadBefore", r.partBefore},
                                   {"paidOnPadAfter", r.partAfter}});
        // ReportHtml reads many of these keys without a fallback, so they have to be present even
        // when their lists are empty. An empty stop reason becomes null, which is what the page
        // tests for.
        return {
            {"seed", options_.seed},
            {"style", options_.style},
            {"scene", options_.scene},
            {"hours", options_.hours},
            {"gameSeconds", Round2(seconds_)},
            {"stuck", stuck.empty() ? Json(nullptr) : Json(stuck)},
            {"guide",
             {{"steps", guideLength_},
              {"reached", guideIndex_},
              {"finished", guideLength_ > 0 && guideIndex_ >= guideLength_}}},
            {"milestones", milestones_},
            {"guideSteps", guideSteps_},
            {"pads", pads_},
            {"staff", staff_},
            {"coins", coins_},
            {"customers", {{"served", served_}, {"lost", lost_}, {"overTime", customersOverTime_}}},
            {"deliveries",
             {{"total", total},
              {"player", playerDeliveries_},
              {"workers", workers},
              {"workersShare", total > 0 ? Round2(double(workers) / total) : 0.0}}},
            {"adverts", {{"interstitialRequests", interstitials_}, {"rewardedRequests", 0}}},
            {"saves", savesCounted_},
            {"balanceNeverNegative", !negative_},
            {"restarts", restartList},
        };
    }

    bool negative() const { return negative_; }
    int guideIndex() const { return guideIndex_; }
    int guideLength() const { return guideLength_; }
    int padsPaid() const { return padsPaid_; }

private:
    static PlayerController* FindPlayerOf(const engine::World& world) {
        for (PlayerController* p : world.FindObjectsOfType<PlayerController>())
            if (p->isPlayer) return p;
        return nullptr;
    }

    // Every product that lands on a shelf, whoever brought it.
    void ObserveShelves(engine::World& world) {
        for (ShelvesItem* shelf : world.FindObjectsOfType<ShelvesItem>()) {
            int n = 0;
            // Counts the filled entries, because the list can hold empty ones.
            for (const auto& p : shelf->List_ProductItem) n += bool(p);
            auto [it, fresh] = shelfStock_.try_emplace(shelf->gameObject().instanceId(), n);
            // Only a net rise since the last frame counts: from 3 to 5 adds 2, while a fall to 4
            // adds nothing and becomes the new level.
            if (!fresh && n > it->second) shelfDeliveries_ += n - it->second;
            it->second = n;
        }
    }

    // A customer who leaves having paid was served; one who leaves the shop without it was lost.
    void ObserveCustomers(engine::World& world) {
        for (CharacterMovement* c : world.FindObjectsOfType<CharacterMovement>()) {
            const uint64_t id = c->gameObject().instanceId();
            // A customer already counted can still be walking away in the world, so the id is
            // remembered to count it once.
            if (settled_.count(id)) continue;
            const int s = static_cast<int>(c->npcStatus);
            // The furthest point this customer was seen to reach: 0 for not arrived, 1 for
            // arrived, 2 for paying or beyond. It does not go back down. The comparisons rest on
            // the order of the NpcStatus values, so reordering that enum changes the counts.
            int& seen = seen_[id];
            if (s >= static_cast<int>(NpcStatus::StartCashing)) seen = 2;
            else if (s >= static_cast<int>(NpcStatus::ArrivingStore) && s != static_cast<int>(NpcStatus::LeaveStore) &&
                     seen < 1)
                seen = 1;
            // Someone still at 0 counts as neither served nor lost. The erase comes last because
            // seen refers into that map.
            if (c->npcStatus == NpcStatus::LeaveStore && seen > 0) {
                (seen == 2 ? served_ : lost_)++;
                settled_.insert(id);
                seen_.erase(id);
            }
        }
    }

    // A reference, so the options must outlive the recorder.
    const SimOptions& options_;
    int guideIndex_ = 0, padsPaid_ = 0, guideLength_ = 0;
    int levels_[3] = {0, 0, 0};
    double lastStepAt_ = 0, nextSample_ = 0, seconds_ = 0;
    long long currentPadPrice_ = 0, currentPadArea_ = 0;
    std::string currentPadName_;
    std::vector<std::string> guideTargets_;
    Json guideSteps_ = Json::array(), pads_ = Json::array(), staff_ = Json::array();
    Json coins_ = Json::array(), customersOverTime_ = Json::array();
    Json milestones_ = Json::object();
    std::map<uint64_t, int> shelfStock_;
    std::map<uint64_t, int> seen_;
    std::set<uint64_t> settled_;
    long long served_ = 0, lost_ = 0, shelfDeliveries_ = 0, playerDeliveries_ = 0;
    long long interstitials_ = 0, savesAtStart_ = 0, savesCounted_ = 0;
    long frame_ = 0;
    bool negative_ = false;
    bool begun_ = false;
};

// Fills the time and the Before half only; RunSimulation adds the After half once the new world
// has a player. Take it while the old world still stands.
RestartCheck Snapshot(const engine::World& world, double now) {
    RestartCheck r;
    auto& data = UserDataManager::Instance();
    r.seconds = now;
    r.padsBefore = data.GetUnlockedCount();
    r.guideBefore = data.GetGuideIndex();
    r.coinsBefore = data.GetCoin();
    r.openBefore = OpenPads(world);
    r.partBefore = GuidePadPart(world);
    return r;
}

// Owns the one live world. A restart replaces it, so pointers into the world must not be kept
// across one.
struct Game {
    std::unique_ptr<engine::World> world;
};

void Start(Game& game, const std::string& scene) {
    game.world = std::make_unique<engine::World>();
    // As a person starts the game: the boot scene, its consent panel on the first start, then
    // the game scene behind the loading bar.
    BootGame(*game.world, scene);
    // Hours of development log lines would cost more than the run.
    DebugTool::SetDebugStatu(false);
}

// Does nothing without a world. QuitGame works on the living world, so the reset has to come after
// it.
void Stop(Game& game) {
    if (!game.world) return;
    QuitGame(*game.world);
    game.world.reset();
}

}  // namespace

// Ends when the hours are up, the player is stuck, the game asks to quit, or one of the two guide
// limits in the options is met. The progress callback may be empty. Throws if the trace file
// cannot be opened.
SimResult RunSimulation(const SimOptions& options, const std::function<void(const SimProgress&)>& progress) {
    const Style style = StyleNamed(options.style);
    ::setenv("FIELDSHELF_SEED", std::to_string(options.seed).c_str(), 1);
    // Comes after the seed is put in the environment, so the settings are loaded again with this
    // run's seed in place.
    GameSettings::Reload();
    if (!options.dataDir.empty()) {
        std::filesystem::create_directories(options.dataDir);
        // Has to be set before Start, so the booting game already uses this folder. Without a
        // folder in the options the current path stays.
        engine::Application::SetPersistentDataPath(options.dataDir);
    }
    // A quit request left over from an earlier run in this process would end this one after its
    // first frame.
    engine::Application::ResetQuit();
    engine::Clock::SetFixed(kClockStartMs, 0);

    SimResult result;
    Recorder recorder(options);
    Autoplayer player(style);
    player.patience = options.patience;
    Game game;
    Start(game, options.scene);
    recorder.Begin(*game.world);

    const double total = options.hours * 3600;
    // One hour gives 216000 frames. Rounding, where a plain cast would cut, keeps a fractional
    // number of hours from losing a frame to floating-point error.
    const long frames = static_cast<long>(std::llround(total * 60));
    std::vector<double> restarts = options.restarts;
    // nextRestart only moves forward through the list, so the times have to be in order.
    std::sort(restarts.begin(), restarts.end());
    size_t nextRestart = 0;
    double sessionStart = 0;
    int64_t clockMs = 0;
    auto lastReport = std::chrono::steady_clock::now();
    double now = 0;
    std::unique_ptr<FILE, int (*)(FILE*)> trace(nullptr, &std::fclose);
    if (!options.tracePath.empty()) {
        trace.reset(std::fopen(options.tracePath.c_str(), "w"));
        if (!trace) throw std::runtime_error("cannot write the trace to " + options.tracePath.string());
    }
    std::string lastDoing;
    RestartCheck pending;
    bool checkPending = false;
    for (long frame = 0; frame < frames; ++frame) {
        // Worked out from the frame number and not summed up, so rounding errors do not grow over
        // hours of play.
        now = frame / 60.0;
        const bool scheduled = nextRestart < restarts.size() && now >= restarts[nextRestart];
        // Only an idler style takes breaks by itself. When a break and a scheduled restart fall on
        // the same frame, one restart serves both.
        const bool idleBreak = style.idler && now - sessionStart >= style.sessionSeconds;
        if (scheduled || idleBreak) {
            if (scheduled) ++nextRestart;
            RestartCheck check = Snapshot(*game.world, now);
            // Input is let go and the counts are read while the old world exists; only then is it
            // destroyed. Reset and Begin wait until the new world stands.
            player.Release(*game.world);
            recorder.End(*game.world);
            Stop(game);
            // Time away moves only the game's clock: awaySeconds of 3600 adds 3600000 ms. Neither
            // now nor clockMs includes it, so patience, samples and the length of the run count
            // played time.
            if (idleBreak) engine::Clock::Advance(static_cast<int64_t>(style.awaySeconds * 1000));
            Start(game, options.scene);
            player.Reset();
            recorder.Begin(*game.world);
            // What the new start shows is read once the game scene is up.
            if (scheduled) {
                pending = check;
                checkPending = true;
            }
            // A scheduled restart begins a new session too, so an idler's next break is counted
            // from here.
            sessionStart = now;
        }
        player.Frame(*game.world, now);
        // A trace line is written only when the player's intention changes, not on each frame.
        if (trace && player.doing() != lastDoing) {
            lastDoing = player.doing();
            const auto& data = UserDataManager::Instance();
            std::string hands;
            char at[48] = "";
            if (const PlayerController* p = FindPlayer(*game.world)) {
                std::snprintf(at, sizeof at, "(%.1f, %.1f) ", p->transform().position().x, p->transform().position().z);
                // Carried units are listed by id, with c before a fruit and p before a product.
                for (const auto& unit : p->List_FruitItem)
                    if (unit) hands += " c" + std::to_string(unit->fruitID);
                for (const auto& product : p->List_ProductItem)
                    if (product) hands += " p" + std::to_string(product->productID);
            }
            std::fprintf(trace.get(), "%9.2f  guide %3d  coins %6lld  %s%s  [hands:%s]\n", now, data.GetGuideIndex(),
                         static_cast<long long>(data.GetCoin()), at, lastDoing.c_str(), hands.c_str());
        }
        game.world->Step(kStep);
        // A frame is not a whole number of milliseconds, so the clock moves to the rounded total:
        // 17, 33, 50, which means advances of 17, 16 and 17. A fixed advance of 17 would run ahead
        // by 20 ms each second.
        const int64_t due = static_cast<int64_t>(std::llround((frame + 1) * 1000.0 / 60.0));
        engine::Clock::Advance(due - clockMs);
        clockMs = due;
        recorder.Observe(*game.world, now + kStep, player);
        // The boot takes some frames, so the After half waits for a player and is read after the
        // step in which one is first found.
        if (checkPending && FindPlayer(*game.world)) {
            auto& data = UserDataManager::Instance();
            pending.padsAfter = data.GetUnlockedCount();
            pending.guideAfter = data.GetGuideIndex();
            pending.coinsAfter = data.GetCoin();
            pending.openAfter = OpenPads(*game.world);
            pending.partAfter = GuidePadPart(*game.world);
            result.restarts.push_back(pending);
            checkPending = false;
        }
        // The stop tests come after Observe, so the last frame is part of the report.
        if (player.stuck() || engine::Application::QuitRequested()) break;
        if (options.stopAtGuideStep >= 0 && recorder.guideIndex() >= options.stopAtGuideStep) break;
        if (options.stopWhenGuideEnds && recorder.guideLength() > 0 && recorder.guideIndex() >= recorder.guideLength())
            break;
        // Looked at every 600 frames, which is 10 seconds of game time; the wall clock then limits
        // the calls to about two per second.
        if (progress && (frame % 600) == 0) {
            const auto wall = std::chrono::steady_clock::now();
            if (wall - lastReport > std::chrono::milliseconds(500)) {
                lastReport = wall;
                progress({now, total, recorder.guideIndex(), recorder.guideLength(), recorder.padsPaid(),
                          static_cast<long long>(UserDataManager::Instance().GetCoin())});
            }
        }
    }
    // Read before ResetQuit clears the quit flag. The player's own reason takes precedence over a
    // quit request.
    std::string stuck = player.stuckReason();
    if (stuck.empty() && engine::Application::QuitRequested())
        stuck = "the game closed itself (its balance check failed)";
    recorder.End(*game.world);
    Stop(game);
    // Puts the clock, the quit flag and the debug log back for whatever runs next in this process.
    engine::Clock::UseSystem();
    engine::Application::ResetQuit();
    DebugTool::SetDebugStatu(true);

    result.stuckReason = stuck;
    result.negativeBalance = recorder.negative();
    // A length of 0 means that no guide was found, which must not pass for a finished one.
    result.guideFinished = recorder.guideLength() > 0 && recorder.guideIndex() >= recorder.guideLength();
    result.report = recorder.Report(stuck, result.restarts);
    return result;
}

}  // namespace autoplay
