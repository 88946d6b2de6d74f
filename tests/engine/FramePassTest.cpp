// The frame's start, update and late-update passes visit only what is due; these cases change what
// is due in every way a game does (during a pass, ahead of it and behind it, and after a component
// has been left out for a while) and pin who runs, in which order and in which frame.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/World.h"

using namespace engine;

namespace {

// The fixtures point this at their stage's log during a test and clear it in TearDown. Stage
// declares log after world, so log is destroyed first; a hook called while the world goes away
// would otherwise write to a dead vector.
std::vector<std::string>* journal = nullptr;

// Notes its hooks as "<id>.<hook>"; a test hands it one action to run in its next update or start.
class Actor : public Component {
public:
    explicit Actor(std::string name) : id(std::move(name)) {}
    std::string id;
    std::function<void()> onUpdate;
    std::function<void()> onStart;
    void OnStart() override {
        Note("start");
        Run(onStart);
    }
    void OnUpdate() override {
        Note("update");
        Run(onUpdate);
    }
    void OnLateUpdate() override { Note("late"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    // Takes the actor out of the update pass without disabling it, so unlike SetEnabled it leaves
    // no enable or disable line in the expected frames.
    void Updating(bool on) { SetUpdating(on); }

private:
    void Note(const char* hook) {
        if (journal) journal->push_back(id + "." + hook);
    }
    // Runs an action once. It is moved to a local and the field is cleared before the call, so the
    // action may set a new one or even destroy its own actor, as the scene-unloading case does.
    // The explicit null is needed because a moved-from std::function has an unspecified value.
    static void Run(std::function<void()>& action) {
        if (!action) return;
        auto once = std::move(action);
        action = nullptr;
        once();
    }
};

using Lines = std::vector<std::string>;

// Four objects a, b, c, d with one actor each, created in that order, started and run for a few
// frames before the case begins.
struct Stage {
    // Owns the objects and components; the two vectors below hold plain pointers into it. After a
    // case destroys an object, its entries there must not be used again.
    World world;
    std::vector<GameObject*> objects;
    std::vector<Actor*> actors;
    Lines log;

    // Ids map to positions from 'a', so 'c' - 'a' gives index 2. There is no range check: the id
    // must be one the test body created, which is a to c in StartPassTest.
    GameObject& object(char id) { return *objects[static_cast<size_t>(id - 'a')]; }
    Actor& actor(char id) { return *actors[static_cast<size_t>(id - 'a')]; }
    Actor& Add(GameObject& object, std::string id) { return object.AddComponent<Actor>(std::move(id)); }
    // The frame's updates only: starts, enables and so on are kept too when they happen.
    Lines Frame() {
        // Drops lines from before this step, such as the b.enable written when an act enables b
        // directly.
        log.clear();
        world.Step(1.0f / 60);
        Lines lines;
        for (const std::string& line : log)
            if (!line.ends_with(".late")) lines.push_back(line);
        return lines;
    }
    // Enough frames for a component left out to be dropped from the passes.
    void Settle() {
        for (int i = 0; i < 12; ++i) world.Step(1.0f / 60);
    }
};

// One change to the update pass and its expected result over two frames. A null before or act is
// skipped. The second frame shows whether the change lasts and whether a component that had to
// wait now runs in its place.
struct PassCase {
    const char* name;
    // Runs before the settling frames.
    std::function<void(Stage&)> before;
    // Runs right before the frame that is checked (its hooks are not part of the frame).
    std::function<void(Stage&)> act;
    Lines frame;  // what the checked frame runs
    Lines next;   // and the one after it
};

std::ostream& operator<<(std::ostream& out, const PassCase& c) { return out << c.name; }

class FramePassTest : public ::testing::TestWithParam<PassCase> {
protected:
    void SetUp() override { journal = &stage.log; }
    void TearDown() override { journal = nullptr; }
    Stage stage;
};

// The order of steps matters. One step gets the start hooks done, before changes the setup, the
// settling frames let the world react, and act comes last. It either changes the world directly or
// leaves an onUpdate action that fires in the middle of the checked pass.
TEST_P(FramePassTest, RunsWhatIsDueInCreationOrder) {
    for (char id : std::string("abcd")) {
        GameObject& object = stage.world.CreateObject(std::string(1, id));
        stage.objects.push_back(&object);
        stage.actors.push_back(&stage.Add(object, std::string(1, id)));
    }
    stage.world.Step(1.0f / 60);
    if (GetParam().before) GetParam().before(stage);
    stage.Settle();
    if (GetParam().act) GetParam().act(stage);
    EXPECT_EQ(stage.Frame(), GetParam().frame);
    EXPECT_EQ(stage.Frame(), GetParam().next);
}

// Cases that bring a component back expect this afterwards, which shows that it takes its creation
// place again and is not put at the end.
const Lines kAll{"a.update", "b.update", "c.update", "d.update"};

// Where the acting actor stands decides the outcome. An action run from a's update changes c ahead
// of the pass, so c still joins or leaves the current frame; one run from c's update changes a
// behind it, which shows in the next frame. Lines caused by SetEnabled or SetActive directly
// follow the acting actor's update: a.update, c.enable, b.update, c.update.
INSTANTIATE_TEST_SUITE_P(
    Changes, FramePassTest,
    ::testing::Values(
        PassCase{"NothingChanges", nullptr, nullptr, kAll, kAll},
        PassCase{"ReenabledAfterALongPauseKeepsItsPlace",
                 [](Stage& s) { s.actor('b').SetEnabled(false); },
                 [](Stage& s) { s.actor('b').SetEnabled(true); },
                 {"a.update", "b.update", "c.update", "d.update"},
                 kAll},
        PassCase{"ReactivatedAfterALongPauseKeepsItsPlace",
                 [](Stage& s) { s.object('c').SetActive(false); },
                 [](Stage& s) { s.object('c').SetActive(true); },
                 {"a.update", "b.update", "c.update", "d.update"},
                 kAll},
        PassCase{"DisabledAheadOfThePassIsSkipped",
                 nullptr,
                 [](Stage& s) { s.actor('a').onUpdate = [&s] { s.actor('c').SetEnabled(false); }; },
                 {"a.update", "c.disable", "b.update", "d.update"},
                 {"a.update", "b.update", "d.update"}},
        PassCase{"EnabledAheadOfThePassRunsInIt",
                 [](Stage& s) { s.actor('c').SetEnabled(false); },
                 [](Stage& s) { s.actor('a').onUpdate = [&s] { s.actor('c').SetEnabled(true); }; },
                 {"a.update", "c.enable", "b.update", "c.update", "d.update"},
                 kAll},
        PassCase{"EnabledBehindThePassWaitsForTheNextFrame",
                 [](Stage& s) { s.actor('a').SetEnabled(false); },
                 [](Stage& s) { s.actor('c').onUpdate = [&s] { s.actor('a').SetEnabled(true); }; },
                 {"b.update", "c.update", "a.enable", "d.update"},
                 kAll},
        PassCase{"ActivatedBehindThePassWaitsForTheNextFrame",
                 [](Stage& s) {
                     s.object('a').SetActive(false);
                     s.object('b').SetActive(false);
                 },
                 [](Stage& s) {
                     // Both objects lie behind c and are switched on as b, then a. The enable
                     // lines follow that call order, while the next frame's updates go back to
                     // creation order.
                     s.actor('c').onUpdate = [&s] {
                         s.object('b').SetActive(true);
                         s.object('a').SetActive(true);
                     };
                 },
                 {"c.update", "b.enable", "a.enable", "d.update"},
                 kAll},
        PassCase{"SwitchedOffAndOnAheadOfThePassRunsInIt",
                 nullptr,
                 [](Stage& s) {
                     // c is still ahead when b switches it off and on, so it keeps its turn: both
                     // hooks run inside b's update, and c.update follows once.
                     s.actor('b').onUpdate = [&s] {
                         s.object('c').SetActive(false);
                         s.object('c').SetActive(true);
                     };
                 },
                 {"a.update", "b.update", "c.disable", "c.enable", "c.update", "d.update"},
                 kAll},
        PassCase{"ItsOwnObjectSwitchedOffAndOnDoesNotRunItTwice",
                 nullptr,
                 [](Stage& s) {
                     // b has already had its turn when it switches its own object off and on.
                     // Coming back must not queue it again in this pass, so b.update stands once,
                     // before the two hooks.
                     s.actor('b').onUpdate = [&s] {
                         s.object('b').SetActive(false);
                         s.object('b').SetActive(true);
                     };
                 },
                 {"a.update", "b.update", "b.disable", "b.enable", "c.update", "d.update"},
                 kAll},
        PassCase{"BackInTheUpdatePassAheadOfThePassRunsInIt", [](Stage& s) { s.actor('c').Updating(false); },
                 [](Stage& s) { s.actor('a').onUpdate = [&s] { s.actor('c').Updating(true); }; }, kAll, kAll},
        PassCase{"BackInTheUpdatePassBehindThePassWaitsForTheNextFrame",
                 [](Stage& s) { s.actor('a').Updating(false); },
                 [](Stage& s) { s.actor('c').onUpdate = [&s] { s.actor('a').Updating(true); }; },
                 {"b.update", "c.update", "d.update"},
                 kAll},
        PassCase{"LeavingTheUpdatePassAheadOfThePassIsSkipped",
                 nullptr,
                 [](Stage& s) { s.actor('a').onUpdate = [&s] { s.actor('c').Updating(false); }; },
                 {"a.update", "b.update", "d.update"},
                 {"a.update", "b.update", "d.update"}},
        PassCase{"DestroyedAheadOfThePassDoesNothingMore",
                 nullptr,
                 [](Stage& s) { s.actor('a').onUpdate = [&s] { s.world.Destroy(s.object('c')); }; },
                 {"a.update", "b.update", "d.update", "c.disable", "c.destroy"},
                 {"a.update", "b.update", "d.update"}},
        PassCase{"AddedDuringThePassStartsNextFrameAndComesLast",
                 nullptr,
                 [](Stage& s) { s.actor('b').onUpdate = [&s] { s.Add(s.object('a'), "e"); }; },
                 {"a.update", "b.update", "e.enable", "c.update", "d.update"},
                 {"e.start", "a.update", "b.update", "c.update", "d.update", "e.update"}},
        PassCase{"UnloadingTheSceneDuringThePassGoesOnWithWhatSurvives",
                 [](Stage& s) {
                     // c and d are marked to outlive the scene; a and b go with it. Unloading
                     // takes effect inside b's update, so its lines come before c.update, whereas
                     // those of world.Destroy above follow d.update. The pass has to carry on to c
                     // although the actor now running has been destroyed.
                     s.world.DontDestroyOnLoad(s.object('c'));
                     s.world.DontDestroyOnLoad(s.object('d'));
                 },
                 [](Stage& s) { s.actor('b').onUpdate = [&s] { s.world.UnloadCurrentScene(); }; },
                 {"a.update", "b.update", "a.disable", "a.destroy", "b.disable", "b.destroy", "c.update", "d.update"},
                 {"c.update", "d.update"}}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

// The start pass follows the same rules: a component that becomes startable during it starts in
// the same pass when it comes later, in the next frame when it comes earlier.
struct StartCase {
    const char* name;
    char disabled;  // starts disabled
    char enabler;   // enables it in its start hook
    Lines frame;
    Lines next;
};

std::ostream& operator<<(std::ostream& out, const StartCase& c) { return out << c.name; }

class StartPassTest : public ::testing::TestWithParam<StartCase> {
protected:
    void SetUp() override { journal = &stage.log; }
    void TearDown() override { journal = nullptr; }
    Stage stage;
};

TEST_P(StartPassTest, StartsWhatBecomesStartable) {
    for (char id : std::string("abc")) {
        GameObject& object = stage.world.CreateObject(std::string(1, id));
        stage.objects.push_back(&object);
        stage.actors.push_back(&stage.Add(object, std::string(1, id)));
    }
    const StartCase& param = GetParam();
    // Done before the first step, so this actor has not started yet. There are no settling frames
    // here, because the first frame is the one whose start pass is checked.
    stage.actor(param.disabled).SetEnabled(false);
    stage.actor(param.enabler).onStart = [&] { stage.actor(param.disabled).SetEnabled(true); };
    EXPECT_EQ(stage.Frame(), param.frame);
    EXPECT_EQ(stage.Frame(), param.next);
}

// In the first case a enables c: b starts, then c, and c updates in the same frame. In the second
// c enables a, which the start pass has already gone by; a gets neither a start nor an update in
// that frame and both in the next, start first.
INSTANTIATE_TEST_SUITE_P(Enables, StartPassTest,
                         ::testing::Values(StartCase{"LaterOneStartsInTheSamePass",
                                                     'c',
                                                     'a',
                                                     {"a.start", "c.enable", "b.start", "c.start", "a.update",
                                                      "b.update", "c.update"},
                                                     {"a.update", "b.update", "c.update"}},
                                           StartCase{"EarlierOneStartsNextFrame",
                                                     'a',
                                                     'c',
                                                     {"b.start", "c.start", "a.enable", "b.update", "c.update"},
                                                     {"a.start", "a.update", "b.update", "c.update"}}),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

}  // namespace
