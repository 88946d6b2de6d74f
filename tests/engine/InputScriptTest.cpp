/*
 * Feeds small input scripts through the parser and the fixed-step loop and checks what a component
 * reads from Input at the other end. Parse wraps a string as a stream under the name "script",
 * which error messages can quote with the line number. The replay test drives a world with an
 * AxisProbe in it; the other tests need no world and look at parse results and error texts.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/app/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/scene/World.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

InputScript Parse(const std::string& text) {
    std::istringstream in(text);
    return InputScript::Parse(in, "script");
}

class AxisProbe : public Component {
public:
    // One entry per update, so the index tells the frame: entry i belongs to the frame that ends
    // at (i + 1) / 60 s.
    std::vector<float> horizontal, vertical;
    int spaceDowns = 0;
    int touchBegins = 0;
    void OnUpdate() override {
        horizontal.push_back(Input::GetAxis("Horizontal"));
        vertical.push_back(Input::GetAxis("Vertical"));
        if (Input::GetKeyDown(KeyCode::Space)) ++spaceDowns;
        for (int i = 0; i < Input::touchCount(); ++i)
            if (Input::GetTouch(i).phase == TouchPhase::Began) ++touchBegins;
    }
};

TEST(InputScriptTest, EventsReachTheGameThroughTheInputPathAtTheirTime) {
    World world;
    AxisProbe& probe = world.CreateObject("probe").AddComponent<AxisProbe>();
    InputScript script = Parse(
        "# walk up, then right\n"
        "0     axis Vertical 1\n"
        "0.5   axis Vertical 0   # stop\n"
        "0.5   axis Horizontal -1\n"
        "0.75  key down Space\n"
        "0.8   key up space\n"
        "0.9   touch begin 0 100 200\n"
        "1.0   touch end 0 100 200\n");
    RunFixedStep(world, 1.0, 1.0f / 60, &script);
    ASSERT_EQ(probe.vertical.size(), 60u);
    EXPECT_EQ(probe.vertical[0], 1.0f);
    // Entry 28 is the frame reaching 29/60 s, about 0.483, still before the change at 0.5 s; entry
    // 29 reaches 30/60 s.
    EXPECT_EQ(probe.vertical[28], 1.0f);
    EXPECT_EQ(probe.vertical[29], 0.0f) << "the event at 0.5 s is seen by the frame that reaches 0.5 s";
    EXPECT_EQ(probe.horizontal[29], -1.0f);
    EXPECT_EQ(probe.spaceDowns, 1);
    EXPECT_EQ(probe.touchBegins, 1);
    EXPECT_TRUE(script.Finished());
}

TEST(InputScriptTest, MistakesNameTheLine) {
    struct Case {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"x key down W", "script:1: time"},
        {"\n1 key down Nope", "script:2: unknown key"},
        {"1 axis Vertical 0.5", "axis value"},
        {"1 axis Sideways 1", "Horizontal or Vertical"},
        {"1 touch begin 0 10", "missing y"},
        {"-1 key down W", "negative"},
        {"1 joystick left", "unknown input"},
        {"1 key down W now", "unexpected"},
        {"1 key down W\n# a comment\n0.5 key up W", "script:3: time \"0.5\" comes before"},
        {"1 mouse down 3", "mouse buttons are 0 (left), 1 (right) and 2 (middle)"},
        {"1 mouse up -1", "mouse buttons are"},
        // What a binary file or a runaway line shows: escaped bytes, cut short.
        {"1 \x1b[2J\x7f key", "unknown input \"\\x1B[2J\\x7F\""},
        {"1 aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
         "\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\" (50 bytes)"},
    };
    for (const auto& c : cases) {
        try {
            Parse(c.text);
            // ADD_FAILURE records the failure and does not throw, so the handler below sees parser
            // errors alone.
            ADD_FAILURE() << c.text;
        } catch (const InputScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(InputScriptTest, AByteOrderMarkIsSkippedAndAFolderIsNoScript) {
    // The literal is split after the mark because a hex escape takes in all hex digits that
    // follow: the 0 of 0.5 would become part of the last escape.
    EXPECT_EQ(Parse("\xEF\xBB\xBF"
                    "0.5 key down W\n")
                  .Duration(),
              0.5);
    testing_support::TempDir dir;
    try {
        // On Linux a folder can be opened as a file stream and then yields no data, so without a
        // check of its own it would pass for an empty script.
        InputScript::Load(dir.path().string());
        ADD_FAILURE() << "a folder read as an empty script";
    } catch (const InputScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("it is a folder"), std::string::npos) << e.what();
    }
    try {
        InputScript::Load((dir.path() / "missing.txt").string());
        ADD_FAILURE() << "a missing file read as an empty script";
    } catch (const InputScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos) << e.what();
    }
}

}  // namespace
