/*
 * Checks loading a scene in the background while another one runs. LoadSceneAsync only starts the
 * work; World::Step moves it on, stops at nine tenths while activation is held, and switches
 * scenes in a later step. A failed load comes out of Step as a ContentError and leaves the current
 * scene in place. The fixture writes its own small content folder and puts the shared content root
 * back afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/Resources.h"
#include "engine/content/AsyncSceneLoad.h"
#include "engine/content/ContentError.h"
#include "engine/scene/World.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

class AsyncSceneLoadTest : public testing::Test {
protected:
    void SetUp() override {
        previousRoot = engine::Resources::ContentRoot();
        std::filesystem::create_directories(dir.path() / "Scenes");
        std::ofstream(dir.path() / "Scenes" / "Next.json") << R"({"objects": [{"id": "a", "name": "Arrived"}]})";
        std::ofstream(dir.path() / "Scenes" / "Broken.json") << R"({"objects": [)";
        engine::Resources::SetContentRoot(dir.path());
        // Cached content from the earlier root could otherwise answer for a scene of the same
        // name.
        engine::Resources::ClearCache();
        world.CreateObject("Leaving");
        // One object of each kind: the switch must remove "Leaving" and keep "Staying".
        world.DontDestroyOnLoad(world.CreateObject("Staying"));
    }
    void TearDown() override {
        engine::Resources::SetContentRoot(previousRoot);
        engine::Resources::ClearCache();
    }

    testing_support::TempDir dir;
    std::filesystem::path previousRoot;
    engine::World world;
};

TEST_F(AsyncSceneLoadTest, HeldActivationWaitsAtNineTenthsThenSwitchesAtTheNextFrameStart) {
    auto load = engine::LoadSceneAsync(world, "Next");
    load->allowSceneActivation = false;
    EXPECT_EQ(load->progress(), 0.0f) << "nothing happens in the call";
    for (int i = 0; i < 100; ++i) world.Step(kStep);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(world.Find("Arrived"), nullptr);
    EXPECT_NE(world.Find("Leaving"), nullptr);

    load->allowSceneActivation = true;
    world.Step(kStep);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_NE(world.Find("Arrived"), nullptr);
    EXPECT_EQ(world.Find("Leaving"), nullptr);
    EXPECT_NE(world.Find("Staying"), nullptr);
}

TEST_F(AsyncSceneLoadTest, AMissingOrBrokenSceneIsAContentErrorNamingIt) {
    // "Missing" has no file; "Broken" has one whose JSON stops inside the object list, so it fails
    // in parsing.
    for (const char* name : {"Missing", "Broken"}) {
        engine::LoadSceneAsync(world, name);
        try {
            // The error is thrown by a step and not by the call that started the load, so the
            // steps belong inside the try.
            for (int i = 0; i < 5; ++i) world.Step(kStep);
            FAIL() << name << " loaded";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("Scenes/") + name), std::string::npos) << e.what();
        }
        EXPECT_NE(world.Find("Leaving"), nullptr) << "the current scene stays";
    }
}

}  // namespace
