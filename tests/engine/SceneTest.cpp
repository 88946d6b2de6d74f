/*
 * Drives a World frame by frame and checks what its objects, components and systems go through:
 * hook order, activation, lookups, removal, unloading and transforms. The fixture points a
 * file-wide journal at its own log, and probe components and systems write a line there from their
 * hooks. Tests of order compare that log with an expected list, often after clearing out what the
 * set-up wrote, so the places of the Step, clear and Destroy calls decide what a list holds. The
 * transform tests at the end use no fixture and read poses and version stamps directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"

using namespace engine;

namespace {

// Points at the running fixture's log, and is null outside a SceneTest. The hooks have no other
// way to reach the log, since the world calls them without arguments.
std::vector<std::string>* journal = nullptr;
// With no journal set the note is dropped, so the probes can also run where nobody collects their
// lines.
void Note(const std::string& what) {
    if (journal) journal->push_back(what);
}

// Writes one line per lifecycle hook, prefixed with its id, so a log shows both which component
// was called and when.
class Recorder : public Component {
public:
    // On an active object AddComponent runs OnCreate and OnEnable before it returns, so a test
    // that names the recorder afterwards gets "r.create" and "r.enable" in the log. Where creation
    // is held back, by an inactive object or a batch, the id is set in time and the lines carry
    // it.
    std::string id = "r";
    void OnCreate() override { Note(id + ".create"); }
    void OnEnable() override { Note(id + ".enable"); }
    void OnStart() override { Note(id + ".start"); }
    void OnUpdate() override { Note(id + ".update"); }
    void OnLateUpdate() override { Note(id + ".late"); }
    void OnDisable() override { Note(id + ".disable"); }
    void OnDestroy() override { Note(id + ".destroy"); }
};

// Does not override StepsIn and is stepped in each of the four phases, which makes its lines the
// markers between which the other probes' lines must fall.
class PhaseProbe : public WorldSystem {
public:
    void Step(Phase phase) override {
        // Indexed by the numeric value of the phase, so the names must stay in the order of the
        // Phase enumerators, and a new phase needs a name here.
        static const char* names[] = {"input", "triggers", "navigation", "tweens"};
        Note(names[static_cast<int>(phase)]);
    }
};

// Steps only in one phase, and may add a system of the same kind while it steps.
class OnePhaseProbe : public WorldSystem {
public:
    OnePhaseProbe(Phase phase, std::string name, bool addAnother = false)
        : phase_(phase), name_(std::move(name)), addAnother_(addAnother) {}
    bool StepsIn(Phase phase) const override { return phase == phase_; }
    void Step(Phase phase) override {
        // A call in the wrong phase leaves an extra line, which makes the comparison with the
        // expected list fail and says why.
        if (phase != phase_) Note(name_ + " called out of its phase");
        Note(name_);
        if (addAnother_) {
            // Cleared so that later frames add nothing more. The added system is built with the
            // default false, so the chain ends after one: "tr" adds "tr+", and "tr+" adds none.
            addAnother_ = false;
            World::Current()->AddSystem<OnePhaseProbe>(phase_, name_ + "+");
        }
    }

private:
    Phase phase_;
    std::string name_;
    bool addAnother_;
};

// Puts a coroutine into the frame, so that the place where waiting routines are resumed shows up
// in the log.
class Sequencer : public Component {
public:
    RoutineHandle handle;
    void OnStart() override { handle = StartRoutine(Steps()); }
    Routine Steps() {
        // Has no end of its own: it writes one line per resumption until the owner goes. The wait
        // comes first, so nothing is written before the first WaitFrame is over.
        while (true) {
            co_await WaitFrame();
            Note("routine");
        }
    }
};

class SceneTest : public ::testing::Test {
protected:
    // The log belongs to the fixture, and googletest builds a new fixture for each test, so no
    // lines carry over from one test to the next.
    void SetUp() override { journal = &log; }
    // The log dies with the fixture, so the pointer must be dropped first. A World local to a test
    // body is gone by now; what its destruction writes lands in the log after the last comparison.
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> log;
};

TEST_F(SceneTest, FrameRunsItsPhasesInTheDocumentedOrder) {
    World world;
    world.AddSystem<PhaseProbe>();
    GameObject& a = world.CreateObject("a");
    a.AddComponent<Recorder>().id = "a";  // hooks of a component added by code run at once
    a.AddComponent<Sequencer>();
    // The first frame takes care of the one-time work, such as OnStart and the routine reaching
    // its first wait. Clearing the log after it leaves the second frame to show a steady state.
    world.Step(1.0f / 60);
    log.clear();
    world.Step(1.0f / 60);
    // Called after the second frame, yet the comparison below still finds no a.disable or
    // a.destroy: Destroy marks the object, and the hooks wait for the end of the next frame.
    world.Destroy(a);
    const std::vector<std::string> frame = {"input",   "triggers", "a.update", "navigation",
                                            "routine", "tweens",   "a.late"};
    EXPECT_EQ(log, frame);
    log.clear();
    world.Step(1.0f / 60);
    // Neither a.update nor "routine" appears, so the mark stops the object's updates and its
    // coroutine too, and the removal hooks come after the tweens phase.
    const std::vector<std::string> last = {"input", "triggers", "navigation", "tweens", "a.disable", "a.destroy"};
    EXPECT_EQ(log, last) << "a destroyed object gets no more updates and is removed at the end of the frame";
}

// The systems are added in the order tw, PhaseProbe, tr. That is why "tw" comes before "tweens"
// but "tr" after "triggers". The system "tr" adds during the triggers phase is stepped in that
// same phase, right behind it.
TEST_F(SceneTest, SystemsStepOnlyInThePhasesTheyHaveWorkInAndThoseAddedWhileSteppingJoinAtOnce) {
    World world;
    world.AddSystem<OnePhaseProbe>(Phase::Tweens, "tw");
    world.AddSystem<PhaseProbe>();
    world.AddSystem<OnePhaseProbe>(Phase::Triggers, "tr", true);
    world.Step(1.0f / 60);
    const std::vector<std::string> first = {"input", "triggers", "tr", "tr+", "navigation", "tw", "tweens"};
    EXPECT_EQ(log, first) << "in each phase the systems step in the order they were added";
    log.clear();
    world.Step(1.0f / 60);
    // The same list again shows two things: "tr+" is stepped once per frame after its first, and
    // no further system was added.
    EXPECT_EQ(log, first);
}

// Components whose type has no OnUpdate or OnLateUpdate stop being visited; the others keep
// their creation order, those added later and those started late included.
TEST_F(SceneTest, UpdatesKeepCreationOrderWhenIdleComponentsAreLeftOut) {
    // Overrides no hook at all. Being placed before, between and after the recorders, it would
    // disturb their order if leaving it out of the visits shifted the others.
    class Idle : public Component {};
    class Spawner : public Component {
    public:
        void OnUpdate() override {
            // Adds its object once, in the middle of the update pass, so the pass has to cope with
            // components that appear while it is running.
            if (spawned) return;
            spawned = true;
            gameObject().world().CreateObject("late").AddComponent<Recorder>().id = "late";
        }
        bool spawned = false;
    };
    World world;
    GameObject& a = world.CreateObject("a");
    a.AddComponent<Idle>();
    a.AddComponent<Recorder>().id = "a";
    a.AddComponent<Spawner>();
    GameObject& b = world.CreateObject("b");
    Recorder& sleeper = b.AddComponent<Recorder>();
    sleeper.id = "b";
    // Disabled before the first frame, so its OnStart is still owed when it is switched on later.
    // Its place in the order is nevertheless the one it got at creation, between a and c.
    sleeper.SetEnabled(false);
    b.AddComponent<Idle>();
    world.CreateObject("c").AddComponent<Recorder>().id = "c";
    // Two frames let "late" be created and started and give the world the chance to stop visiting
    // the idle components. No late.start is expected in the frame compared below.
    world.Step(0.1f);
    world.Step(0.1f);
    log.clear();
    sleeper.SetEnabled(true);
    world.Step(0.1f);
    // b.start runs ahead of the whole update pass, and b.update then falls between a and c
    // although b started last. The late updates form a pass of their own in the same order.
    const std::vector<std::string> expected = {"b.enable",    "b.start", "a.update", "b.update", "c.update",
                                               "late.update", "a.late",  "b.late",   "c.late",   "late.late"};
    EXPECT_EQ(log, expected);
}

// An object counts as active if its own switch and those of its ancestors are on. The test flips
// switches and parents in turn, so a stored answer that is not passed down to the children would
// show up.
TEST_F(SceneTest, ActiveInHierarchyFollowsEveryParentThroughMovesAndSwitches) {
    World world;
    GameObject& shelf = world.CreateObject("shelf");
    GameObject& box = world.CreateObject("box", &shelf);
    GameObject& item = world.CreateObject("item", &box);
    GameObject& store = world.CreateObject("store");
    store.SetActive(false);
    GameObject& born = world.CreateObject("born", &store);
    // Gives one digit per object in the order shelf, box, item, store, born. "11100" means the
    // first three are active, while store and born are not.
    auto states = [&] {
        std::string out;
        for (const GameObject* o : {&shelf, &box, &item, &store, &born}) out += o->activeInHierarchy() ? '1' : '0';
        return out;
    };
    EXPECT_EQ(states(), "11100") << "created under an inactive parent";
    shelf.SetActive(false);
    EXPECT_EQ(states(), "00000");
    // Switched off while the shelf above is off already. The box's own switch must be remembered,
    // because turning the shelf back on may not wake the box.
    box.SetActive(false);
    shelf.SetActive(true);
    EXPECT_EQ(states(), "10000") << "an inactive box keeps its item inactive";
    // The item's own switch was on all along, so leaving the inactive box for the active shelf is
    // enough to make it active.
    item.transform().SetParent(&shelf.transform());
    EXPECT_EQ(states(), "10100");
    box.transform().SetParent(&store.transform());
    // The box is now on by its own switch but sits under the inactive store, so the digits do not
    // change.
    box.SetActive(true);
    EXPECT_EQ(states(), "10100");
    item.transform().SetParent(&box.transform());
    EXPECT_EQ(states(), "10000") << "moved under an inactive grandparent";
    // By now the chain is store, box, item, so one switch at the top has to reach two levels down,
    // as well as born.
    store.SetActive(true);
    EXPECT_EQ(states(), "11111");
    // As a root the box depends on its own switch alone. Turning the store off then takes born
    // with it but leaves box and item active.
    box.transform().SetParent(nullptr);
    store.SetActive(false);
    EXPECT_EQ(states(), "11100");
}

TEST_F(SceneTest, LifecycleHooksFollowActivationAndDestruction) {
    World world;
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent);
    parent.SetActive(false);
    Recorder& r = child.AddComponent<Recorder>();
    // Set before the first activation, so even the create line carries "c".
    r.id = "c";
    EXPECT_TRUE(log.empty()) << "components on inactive objects are created when first activated";

    parent.SetActive(true);
    world.Step(0.1f);
    child.SetActive(false);
    // The object is inactive and the component has had its OnDisable, so switching the component
    // off as well writes no second c.disable.
    r.SetEnabled(false);
    child.SetActive(true);  // disabled component: no OnEnable
    r.SetEnabled(true);
    world.Destroy(parent);
    // Taken after Destroy and still valid, since the component lives on until the frame ends.
    // After the step the references read as false instead of pointing at freed objects.
    Ref<Recorder> ref(&r);
    Ref<GameObject> childRef(&child);
    EXPECT_TRUE(ref) << "removal waits for the end of the frame";
    world.Step(0.1f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    // Destroying the parent takes the child's component with it. The last frame has no c.update,
    // just the pair c.disable and c.destroy.
    const std::vector<std::string> expected = {"c.create",  "c.enable", "c.start",   "c.update", "c.late",
                                               "c.disable", "c.enable", "c.disable", "c.destroy"};
    EXPECT_EQ(log, expected);
}

// Inside a batch, components are attached and can be looked up, but their creation hooks wait for
// EndBatch. An OnCreate can therefore rely on objects made later in the same batch.
TEST_F(SceneTest, BatchDelaysCreationHooksUntilEveryObjectExists) {
    World world;
    world.BeginBatch();
    world.CreateObject("first").AddComponent<Recorder>().id = "1";
    EXPECT_TRUE(log.empty());
    world.CreateObject("second").AddComponent<Recorder>().id = "2";
    EXPECT_NE(world.FindObjectOfType<Recorder>(), nullptr) << "found before its creation hook ran";
    world.EndBatch();
    // The held hooks run component by component in creation order: the first gets both create and
    // enable before the second gets either.
    const std::vector<std::string> expected = {"1.create", "1.enable", "2.create", "2.enable"};
    EXPECT_EQ(log, expected);
}

TEST_F(SceneTest, LookupsSkipInactiveAndDestroyedObjects) {
    World world;
    // Shares its name and tag with the second object and is created first, so a lookup that forgot
    // to check for activity would return this one.
    GameObject& hidden = world.CreateObject("x");
    hidden.SetTag("Player");
    hidden.AddComponent<Recorder>();
    hidden.SetActive(false);
    GameObject& shown = world.CreateObject("x");
    shown.SetTag("Player");
    EXPECT_EQ(world.Find("x"), &shown);
    EXPECT_EQ(world.FindWithTag("Player"), &shown);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    // Passing true takes in components on inactive objects.
    EXPECT_NE(world.FindObjectOfType<Recorder>(true), nullptr);
    // No frame is stepped after this: a lookup by name stops returning a destroyed object as soon
    // as it is marked. The hidden namesake does not take its place.
    world.Destroy(shown);
    EXPECT_EQ(world.Find("x"), nullptr);
    // Unlike the lookups by name and tag, the one by instance id returns inactive objects too.
    EXPECT_EQ(world.FindByInstanceId(hidden.instanceId()), &hidden);
}

// Finding by instance id goes through ids kept beside the list of objects; removals leave gaps
// and closing them moves objects, and the ids must move with them.
TEST_F(SceneTest, FindingByInstanceIdFollowsRemovalsAndTheClosingOfGaps) {
    World world;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 40; ++i) objects.push_back(&world.CreateObject("o" + std::to_string(i)));
    std::vector<uint64_t> goneIds;
    // Removes indices 0, 3, up to 39, which is 14 of 40 objects, including the first and the last
    // in the list.
    for (int i = 0; i < 40; i += 3) {
        goneIds.push_back(objects[i]->instanceId());
        world.Destroy(*objects[i]);
        // The object is freed by the step below, so the pointer is nulled here and the check loop
        // skips it.
        objects[i] = nullptr;
    }
    world.Step(0.1f);  // a third of the list removed: the gaps close
    const GameObject& late = world.CreateObject("late");
    for (GameObject* o : objects)
        if (o) EXPECT_EQ(world.FindByInstanceId(o->instanceId()), o) << o->name();
    for (uint64_t id : goneIds) EXPECT_EQ(world.FindByInstanceId(id), nullptr) << id;
    EXPECT_EQ(world.FindByInstanceId(late.instanceId()), &late);
    // An id one past that of the newest object has been given to nobody, and must give null rather
    // than a neighbour.
    EXPECT_EQ(world.FindByInstanceId(late.instanceId() + 1), nullptr);
    world.DestroyImmediate(*objects[1]);  // a gap left open
    EXPECT_EQ(world.FindByInstanceId(objects[2]->instanceId()), objects[2]);
    EXPECT_EQ(world.FindByInstanceId(late.instanceId()), &late);
}

// Lookups by type are indexed; the index must take in components added before and after a type is
// first asked for, and a component under each type it is (its own and its bases).
TEST_F(SceneTest, LookupsByTypeFindComponentsAddedBeforeAndAfterTheFirstLookup) {
    // Derives from Recorder, so one component has to be listed under two types.
    class Special : public Recorder {};
    World world;
    GameObject& first = world.CreateObject("first");
    Special& early = first.AddComponent<Special>();
    EXPECT_EQ(world.FindObjectsOfType<Special>(), std::vector<Special*>{&early});
    Recorder& plain = world.CreateObject("plain").AddComponent<Recorder>();
    Special& late = world.CreateObject("late").AddComponent<Special>();
    EXPECT_EQ(world.FindObjectsOfType<Special>(), (std::vector<Special*>{&early, &late}));
    // The list for Recorder is first needed here, when the components exist already, and must
    // still come out in creation order with the derived ones among the plain.
    EXPECT_EQ(world.FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{&early, &plain, &late}))
        << "asked for first after all three were added";
    // Both lists exist by now, so this addition has to be appended to each of them.
    Special& last = world.CreateObject("last").AddComponent<Special>();
    EXPECT_EQ(world.FindObjectsOfType<Recorder>().back(), &last);
    EXPECT_EQ(world.FindObjectsOfType<Special>().back(), &last);
    // Takes effect without a frame being stepped, so the lists must lose the component within the
    // call.
    world.DestroyImmediate(first);
    EXPECT_EQ(world.FindObjectsOfType<Special>(), (std::vector<Special*>{&late, &last}));
}

// Removals are taken out of the lists by type in one go at the end of the frame: whatever their
// places, only the removed ones leave and the rest keep creation order, types asked for first
// between a removal and the end of the frame included.
TEST_F(SceneTest, LookupsByTypeLoseExactlyTheRemovedComponents) {
    class Special : public Recorder {};
    World world;
    std::vector<Recorder*> plain;
    std::vector<Special*> special;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 6; ++i) {
        GameObject& o = world.CreateObject("o" + std::to_string(i));
        objects.push_back(&o);
        // Each object gets a plain recorder and then a special one, so the creation order is
        // plain[0], special[0], plain[1], special[1] and so on. The expected Recorder list relies
        // on this interleaving.
        plain.push_back(&o.AddComponent<Recorder>());
        special.push_back(&o.AddComponent<Special>());
    }
    // Asking now makes the list for Special exist before the removals, while Recorder is first
    // asked for after them. Both routes must give the right answer.
    EXPECT_EQ(world.FindObjectsOfType<Special>().size(), 6u);
    // The removals hit the start, the middle and the end, and mix single components with a whole
    // object. Five of the twelve recorders go: plain[0], special[2], both on object 3, and
    // plain[5].
    world.Destroy(*plain[0]);
    world.Destroy(*special[2]);
    world.Destroy(*objects[3]);
    world.Destroy(*plain[5]);
    world.Step(1.0f / 60);
    EXPECT_EQ(world.FindObjectsOfType<Special>(),
              (std::vector<Special*>{special[0], special[1], special[4], special[5]}));
    EXPECT_EQ(world.FindObjectsOfType<Recorder>(),
              (std::vector<Recorder*>{special[0], plain[1], special[1], plain[2], plain[4], special[4], special[5]}));
    // Just object 3 is gone: removing a component leaves its object in place.
    EXPECT_EQ(world.ObjectCount(), 5u);
    EXPECT_EQ(world.Find("o5"), objects[5]);
    world.Destroy(*objects[4]);
    EXPECT_EQ(world.FindObjectsOfType<Special>().size(), 4u) << "a doomed object is still listed until the frame ends";
    class Unasked : public Component {};
    // This type is not looked up until the next frame has ended, so its list is first filled after
    // removals have taken place around it.
    Unasked& later = objects[5]->AddComponent<Unasked>();
    world.Destroy(*objects[0]);
    world.Step(1.0f / 60);
    EXPECT_EQ(world.FindObjectsOfType<Special>(), (std::vector<Special*>{special[1], special[5]}));
    EXPECT_EQ(world.FindObjectsOfType<Unasked>(), std::vector<Unasked*>{&later});
    // Objects 0, 3 and 4 are gone, which leaves o1, o2 and o5.
    EXPECT_EQ(world.ObjectCount(), 3u);
    world.DestroyImmediate(*objects[5]);
    EXPECT_EQ(world.Find("o5"), nullptr);
    EXPECT_EQ(world.Find("o1"), objects[1]);
    EXPECT_EQ(world.ObjectCount(), 2u);
}

TEST_F(SceneTest, UnloadingASceneKeepsOnlyWhatSurvives) {
    World world;
    GameObject& keep = world.CreateObject("keep");
    world.DontDestroyOnLoad(keep);
    GameObject& under = world.CreateObject("under", &keep);
    GameObject& moved = world.CreateObject("moved");
    // Becomes a child after DontDestroyOnLoad was called on the parent, so survival has to be
    // decided by the parents at the time of unloading, not at the time of the call.
    moved.transform().SetParent(&keep.transform());
    Ref<GameObject> gone(&world.CreateObject("gone"));
    world.UnloadCurrentScene();
    // The reference is cleared without a Step, so unloading removes objects within the call.
    EXPECT_FALSE(gone);
    EXPECT_EQ(world.Find("under"), &under);
    EXPECT_EQ(world.Find("moved"), &moved) << "children of a surviving object survive with it";
}

TEST(TransformTest, WorldPoseFollowsTheParentChain) {
    World world;
    GameObject& parent = world.CreateObject("p");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = world.CreateObject("c", &parent);
    child.transform().SetLocalPosition({0, 0, 1});
    // The local offset (0, 0, 1) is scaled by 2 to (0, 0, 2), turned 90 degrees about y to (2, 0,
    // 0), and added to the parent's (10, 0, 0), which gives x = 12 and z = 0.
    Vector3 p = child.transform().position();
    EXPECT_NEAR(p.x, 12, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);

    child.transform().SetParent(nullptr);  // world pose stays
    p = child.transform().position();
    EXPECT_NEAR(p.x, 12, 1e-4);
    // To keep the world pose without a parent, the child takes over the parent's scale of 2 as its
    // own local scale.
    EXPECT_NEAR(child.transform().localScale().x, 2, 1e-4);
    // With false the local values are kept as they are. The 12 that was a world position a moment
    // ago is now an offset from the parent.
    child.transform().SetParent(&parent.transform(), false);  // local pose stays
    EXPECT_NEAR(child.transform().localPosition().x, 12, 1e-4);
    // The child already hangs under the parent, so this would close a loop in the chain; it is
    // refused with an exception.
    EXPECT_THROW(parent.transform().SetParent(&child.transform()), std::logic_error);
}

// Caches of world shapes keep what they built while these stamps stay: they must move whenever
// this transform or one above it changes, and only then, through every change of parent.
TEST(TransformTest, PoseStampsFollowTheParentChainThroughMoves) {
    World world;
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b", &a);
    GameObject& c = world.CreateObject("c", &b);
    GameObject& d = world.CreateObject("d");
    // The transform being watched sits at the bottom of the chain a, b, c. Its own local values
    // are not set in this test, so the changes come from above.
    Transform& t = c.transform();
    EXPECT_NE(t.poseVersion(), 0u);
    EXPECT_EQ(t.topStamps().top, &a.transform());

    uint64_t seen = t.poseVersion();
    // Reports whether the stamp differs from the one at the previous call and remembers the new
    // one. Each call therefore covers the steps since the last, and leaving one out would blame a
    // change on the wrong step. It also checks that topStamps agrees with poseVersion.
    const auto moved = [&] {
        const uint64_t now = t.poseVersion();
        const bool changed = now != seen;
        seen = now;
        EXPECT_EQ(t.topStamps().pose, now);
        return changed;
    };
    d.transform().SetPosition({1, 0, 0});
    EXPECT_FALSE(moved()) << "another hierarchy moved";
    a.transform().SetLocalRotation(Quaternion::Euler({0, 30, 0}));
    EXPECT_TRUE(moved());
    // Stands still while the topmost transform moves, so what was built relative to the top can be
    // kept when the whole hierarchy is carried along.
    const uint64_t belowTop = t.topStamps().belowTop;
    a.transform().SetPosition({0, 0, 5});
    EXPECT_TRUE(moved());
    EXPECT_EQ(t.topStamps().belowTop, belowTop) << "only the top moved";
    // SetParent keeps the world pose by default, yet the stamp must move, because the pose now
    // depends on other transforms. The chain is d, b, c from here on.
    b.transform().SetParent(&d.transform());
    EXPECT_TRUE(moved());
    EXPECT_EQ(t.topStamps().top, &d.transform());
    EXPECT_EQ(t.parent()->parent(), &d.transform());
    a.transform().SetPosition({0, 0, 9});
    EXPECT_FALSE(moved()) << "the old parent no longer carries it";
    d.transform().SetLocalScale({2, 2, 2});
    EXPECT_TRUE(moved());
    const Vector3 before = t.position();
    d.transform().SetPosition({3, 0, 0});
    // d goes from x = 1 to x = 3. Its scale does not enter into this, so c shifts by exactly those
    // 2.
    EXPECT_NEAR(t.position().x - before.x, 2, 1e-5f) << "world positions read through the new parent";
    // b becomes a root, so it is now the top of c's chain and d has no more say in it.
    b.transform().SetParent(nullptr);
    EXPECT_TRUE(moved());
    EXPECT_EQ(t.topStamps().top, &b.transform());
    EXPECT_EQ(b.transform().parent(), nullptr);

    // A second world stamps its own transforms; neither disturbs the other's.
    World other;
    GameObject& e = other.CreateObject("e");
    // Read before b moves in the first world, so the check below would notice a change there
    // leaking into this one.
    const uint64_t elsewhere = e.transform().poseVersion();
    EXPECT_NE(elsewhere, 0u);
    b.transform().SetPosition({4, 0, 0});
    EXPECT_EQ(e.transform().poseVersion(), elsewhere);
    EXPECT_TRUE(moved());
}

}  // namespace
