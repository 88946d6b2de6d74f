/*
 * Runs coroutine routines in a small world stepped at 60 frames a second and checks in which frame
 * and order they go on. Timed notes bare frame numbers for the tests of waiting, nesting and
 * stopping; Logged adds names, for the tests in which several routines are due in one frame. A
 * routine runs up to its first wait inside StartRoutine, in frame 0 when no step has been made,
 * and resumes during World::Step.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

class Timed : public Component {
public:
    std::vector<int64_t> frames;  // frame numbers at which steps happened
    bool flag = false;
    int depthReached = 0;

    Routine Seconds(float s) {
        frames.push_back(Time::frameCount());
        co_await WaitForSeconds(s);
        frames.push_back(Time::frameCount());
    }
    Routine Until() {
        co_await WaitUntil([this] { return flag; });
        frames.push_back(Time::frameCount());
    }
    // Awaits itself depth times with no wait in between, so the whole chain finishes within the
    // StartRoutine call.
    Routine Child(int depth) {
        depthReached = std::max(depthReached, depth);
        if (depth > 0) co_await Child(depth - 1);
    }
    Routine Parent() {
        co_await Seconds(0.1f);
        // -1 is no frame number; it marks that the parent went on after the child's last entry.
        frames.push_back(-1);
    }
    Routine Forever() {
        while (true) {
            // The wait comes first, so starting this routine records nothing until the next step.
            co_await WaitFrame();
            frames.push_back(Time::frameCount());
        }
    }
};

struct RoutineTest : ::testing::Test {
    World world;
    Timed& t = world.CreateObject("t").AddComponent<Timed>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60);
    }
};

TEST_F(RoutineTest, WaitForSecondsCountsGameTime) {
    t.StartRoutine(t.Seconds(0.5f));
    EXPECT_EQ(t.frames.size(), 1u) << "a routine runs at once up to its first wait";
    // 0.5 s is 30 frames: 29 steps leave the routine waiting and the next one, frame 30, resumes
    // it.
    Frames(29);
    EXPECT_EQ(t.frames.size(), 1u);
    Frames(1);
    ASSERT_EQ(t.frames.size(), 2u);
    EXPECT_EQ(t.frames[1], 30);
    t.frames.clear();
    t.StartRoutine(t.Seconds(0));
    Frames(1);
    EXPECT_EQ(t.frames.size(), 2u) << "a zero wait still lasts one frame";
}

TEST_F(RoutineTest, WaitUntilGoesOnAtOnceWhenThePredicateHolds) {
    t.flag = true;
    t.StartRoutine(t.Until());
    EXPECT_EQ(t.frames, std::vector<int64_t>{0});
    t.flag = false;
    t.frames.clear();
    t.StartRoutine(t.Until());
    Frames(3);
    EXPECT_TRUE(t.frames.empty());
    t.flag = true;
    Frames(1);
    EXPECT_EQ(t.frames, std::vector<int64_t>{4});
}

TEST_F(RoutineTest, NestedRoutinesFinishBeforeTheirCallerAndDeepChainsDoNotGrowTheStack) {
    t.StartRoutine(t.Parent());
    // 0.1 s is 6 frames. The three entries are the child's start in frame 0, its end in frame 6
    // and the parent's -1.
    Frames(6);
    ASSERT_EQ(t.frames.size(), 3u);
    EXPECT_EQ(t.frames.back(), -1);
    t.StartRoutine(t.Child(100000));
    EXPECT_EQ(t.depthReached, 100000);
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutinesStopByHandleByOwnerAndWithTheirObject) {
    RoutineHandle a = t.StartRoutine(t.Forever());
    t.StartRoutine(t.Forever());
    Frames(1);
    EXPECT_EQ(t.frames.size(), 2u);
    t.StopRoutine(a);
    Frames(1);
    EXPECT_EQ(t.frames.size(), 3u);
    t.StopAllRoutines();
    Frames(1);
    EXPECT_EQ(t.frames.size(), 3u);

    t.StartRoutine(t.Forever());
    t.gameObject().SetActive(false);
    // Checked before the next step: the count drops within SetActive. For Destroy below, it is
    // checked after a step.
    EXPECT_EQ(world.routines().Count(), 0u) << "deactivating an object stops its routines";
    t.gameObject().SetActive(true);
    t.StartRoutine(t.Forever());
    world.Destroy(t.gameObject());
    Frames(1);
    EXPECT_EQ(world.routines().Count(), 0u);
}

// Routines that write "<name>@<frame>" at each step, to see the order they resume in.
class Logged : public Component {
public:
    std::vector<std::string>* log = nullptr;
    bool* flag = nullptr;
    // Set after the StopVictim routine has started, which is in time because that routine reads it
    // after its wait.
    RoutineHandle victim;

    void Write(const char* name) { log->push_back(std::string(name) + "@" + std::to_string(Time::frameCount())); }
    Routine After(const char* name, float seconds) {
        co_await WaitForSeconds(seconds);
        Write(name);
    }
    Routine EveryFrame(const char* name, int frames) {
        for (int i = 0; i < frames; ++i) {
            co_await WaitFrame();
            Write(name);
        }
    }
    Routine UntilFlag(const char* name) {
        co_await WaitUntil([this] { return *flag; });
        Write(name);
    }
    Routine RaiseFlag(const char* name, float seconds) {
        co_await WaitForSeconds(seconds);
        *flag = true;
        Write(name);
    }
    Routine StopVictim(const char* name, float seconds) {
        co_await WaitForSeconds(seconds);
        StopRoutine(victim);
        Write(name);
    }
    Routine StartAnother(const char* name, float seconds) {
        co_await WaitForSeconds(seconds);
        // Started from inside a resume; with 0 s it is due in the following frame, not in the pass
        // under way.
        StartRoutine(After("started", 0));
        Write(name);
    }
    Routine Throw(float seconds) {
        co_await WaitForSeconds(seconds);
        throw std::runtime_error("routine failed");
    }
};

// At 60 frames a second, a wait of 0.3 s and one of 0.29 s started in frame 0 both end in frame 18.
TEST(RoutineOrder, RoutinesWhoseWaitsEndInTheSameFrameResumeInTheOrderTheyStarted) {
    struct Case {
        const char* what;
        void (*start)(Logged&);
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"the later wait started first",
         [](Logged& l) {
             // 0.29 s is 17.4 frames and ends in the 18th, the same frame as 0.3 s, so starting
             // order decides.
             l.StartRoutine(l.After("A", 0.3f));
             l.StartRoutine(l.After("B", 0.29f));
         },
         {"A@18", "B@18"}},
        {"every-frame and timed waits interleave by start",
         [](Logged& l) {
             // All three are due in frame 1: a wait of one frame's length, a next-frame wait and a
             // zero wait.
             l.StartRoutine(l.After("A", 1.0f / 60));
             l.StartRoutine(l.EveryFrame("F", 2));
             l.StartRoutine(l.After("B", 0));
         },
         {"A@1", "F@1", "B@1", "F@2"}},
        {"a condition raised by an earlier routine holds in the same frame",
         [](Logged& l) {
             // In frame 6 the predicates are tested in starting order: "before" is asked while the
             // flag is still down and has to wait for frame 7, "after" is asked once it is up.
             l.StartRoutine(l.UntilFlag("before"));
             l.StartRoutine(l.RaiseFlag("raise", 0.1f));
             l.StartRoutine(l.UntilFlag("after"));
         },
         {"raise@6", "after@6", "before@7"}},
        {"a routine stopped by an earlier one in the same frame does not resume",
         [](Logged& l) {
             // The stopper has to start first: both waits end in frame 6, and the victim would
             // resume before it otherwise.
             l.StartRoutine(l.StopVictim("stopper", 0.1f));
             l.victim = l.StartRoutine(l.After("victim", 0.1f));
         },
         {"stopper@6"}},
        {"a routine started and stopped in the same frame never resumes",
         [](Logged& l) {
             l.StopRoutine(l.StartRoutine(l.EveryFrame("stopped", 3)));
             l.StartRoutine(l.After("kept", 0));
         },
         {"kept@1"}},
        {"a routine started while others resume waits for the next frame",
         [](Logged& l) {
             l.StartRoutine(l.StartAnother("starter", 0.1f));
             l.StartRoutine(l.After("same frame", 0.1f));
         },
         {"starter@6", "same frame@6", "started@7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        std::vector<std::string> log;
        bool flag = false;
        Logged& l = world.CreateObject("l").AddComponent<Logged>();
        l.log = &log;
        l.flag = &flag;
        c.start(l);
        // 30 steps cover the longest wait, 18 frames, so routines that run to their end are gone
        // by the count below.
        for (int i = 0; i < 30; ++i) world.Step(1.0f / 60);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(world.routines().Count(), 0u);
    }
}

TEST(RoutineOrder, AfterARoutineThrowsTheOthersDueInThatFrameResumeInTheNext) {
    World world;
    std::vector<std::string> log;
    Logged& l = world.CreateObject("l").AddComponent<Logged>();
    l.log = &log;
    l.StartRoutine(l.After("early", 0.1f));
    l.StartRoutine(l.Throw(0.1f));
    l.StartRoutine(l.After("late", 0.1f));
    l.StartRoutine(l.EveryFrame("frame", 8));
    for (int i = 0; i < 5; ++i) world.Step(1.0f / 60);
    // In frame 6 "early" resumes, then the exception leaves Step. "late" and "frame" come after
    // the thrower and miss this frame; that is why frame@6 is absent and the eight entries of
    // "frame" end at 9 instead of 8.
    EXPECT_THROW(world.Step(1.0f / 60), std::runtime_error);
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 60);
    const std::vector<std::string> expected = {"frame@1", "frame@2", "frame@3", "frame@4", "frame@5",
                                               "early@6", "late@7",  "frame@7", "frame@8", "frame@9"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(world.routines().Count(), 0u);
}

}  // namespace
