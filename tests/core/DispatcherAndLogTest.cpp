/*
 * Sends messages through the dispatcher and lines through the two logging front ends, then checks
 * what came out and in which order. Plain listeners write into one shared vector, so a single
 * comparison covers who was called, how often and in what sequence; scene components count their
 * calls instead. The dispatcher is a process-wide singleton, so the fixture releases it around
 * each test. The log tests work on captured lines, and the capture has to exist before the first
 * line is written.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Log.h"
#include "engine/scene/World.h"
#include "game/core/DebugTool.h"
#include "game/core/MessageDispatcher.h"
#include "support/TestSupport.h"

namespace {

// Holds a borrowed pointer to the test's vector and adds one entry per call, such as "player:1"
// for message type 1. The handlers are bound to its address, so it must stay in place while
// messages are sent.
struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    void Handle(uint32_t type, const std::any&) { calls->push_back(name + ":" + std::to_string(type)); }
};

// Each test starts from a fresh dispatcher.
struct FreshDispatcher {
    // Releasing first drops handlers left by earlier tests. Releasing again at the end drops those
    // bound to this test's locals, which are already gone by then.
    FreshDispatcher() { MessageDispatcher::Release(); }
    ~FreshDispatcher() { MessageDispatcher::Release(); }
};

// The member order matters: fresh must release the old instance before dispatcher binds its
// reference to the new one. In the other order the reference would point at a released object.
struct DispatcherTest : ::testing::Test {
    FreshDispatcher fresh;
    MessageDispatcher& dispatcher = MessageDispatcher::Instance();
    std::vector<std::string> calls;
};

TEST_F(DispatcherTest, HandlersRunInRegistrationOrderAndDuplicatesRunTwice) {
    Listener player{&calls, "player"}, worker{&calls, "worker"};
    dispatcher.RegisterMessageHandler(MsgType::NpcCapacityLvup, MessageHandler::Bind(&player, &Listener::Handle));
    dispatcher.RegisterMessageHandler(MsgType::NpcCapacityLvup, MessageHandler::Bind(&worker, &Listener::Handle));
    dispatcher.RegisterMessageHandler(MsgType::NpcSpeedLvup, MessageHandler::Bind(&worker, &Listener::Handle));
    // The same handler is registered a second time on purpose. The dispatcher keeps both entries,
    // hence the two "worker:2" calls.
    dispatcher.RegisterMessageHandler(MsgType::NpcSpeedLvup, MessageHandler::Bind(&worker, &Listener::Handle));
    dispatcher.SendMessage(MsgType::NpcCapacityLvup);
    dispatcher.SendMessage(MsgType::NpcSpeedLvup);
    EXPECT_EQ(calls, (std::vector<std::string>{"player:1", "worker:1", "worker:2", "worker:2"}));
}

TEST_F(DispatcherTest, UnregisteringRemovesTheLastEqualHandlerAndUnknownTypesAreQuiet) {
    Listener a{&calls, "a"}, b{&calls, "b"};
    const MessageHandler ha = MessageHandler::Bind(&a, &Listener::Handle);
    // An empty handler is refused with false and not stored.
    EXPECT_FALSE(dispatcher.RegisterMessageHandler(5, nullptr));
    dispatcher.RegisterMessageHandler(5, ha);
    dispatcher.RegisterMessageHandler(5, MessageHandler::Bind(&b, &Listener::Handle));
    dispatcher.RegisterMessageHandler(5, ha);
    // Bound handlers are equal when object and method match, so the original value need not be
    // kept. The list a, b, a loses its last entry and becomes a, b; removing the first match would
    // leave b, a.
    dispatcher.UnRegisterMessageHandler(5, MessageHandler::Bind(&a, &Listener::Handle));  // a fresh, equal value
    dispatcher.SendMessage(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:5", "b:5"}));

    calls.clear();
    dispatcher.UnRegisterMessageHandler(5, ha);
    dispatcher.UnRegisterMessageHandler(5, MessageHandler::Bind(&b, &Listener::Handle));
    dispatcher.SendMessage(5);   // every handler gone
    dispatcher.SendMessage(99);  // never registered
    dispatcher.UnRegisterMessageHandler(99, ha);
    EXPECT_TRUE(calls.empty());
    EXPECT_THROW(dispatcher.OnDispose(), std::logic_error);
}

TEST_F(DispatcherTest, FreeCallablesEqualOnlyTheirCopiesAndReceiveTheArgument) {
    int received = 0;
    MessageHandler h([&](uint32_t, const std::any& arg) { received += std::any_cast<int>(arg); });
    // The same source text, but a separate callable, so it does not equal h.
    MessageHandler twin([&](uint32_t, const std::any& arg) { received += std::any_cast<int>(arg); });
    dispatcher.RegisterMessageHandler(7, h);
    dispatcher.UnRegisterMessageHandler(7, twin);
    dispatcher.SendMessage(7, std::any(4));
    // The twin matched nothing and h stayed registered, so the 4 arrived once.
    EXPECT_EQ(received, 4);
    MessageHandler copy = h;
    dispatcher.UnRegisterMessageHandler(7, copy);
    dispatcher.SendMessage(7, std::any(4));
    // Still 4 and not 8: the copy equals h, and unregistering it removed h.
    EXPECT_EQ(received, 4);
}

// A component that hears a message; its object may be destroyed without unregistering.
struct Hearer : engine::Component {
    int heard = 0;
    void Handle(uint32_t, const std::any&) { ++heard; }
};

TEST_F(DispatcherTest, AHandlerOnADestroyedObjectIsSkippedAndDropped) {
    engine::World world;
    Hearer& gone = world.CreateObject("gone").AddComponent<Hearer>();
    Hearer& stays = world.CreateObject("stays").AddComponent<Hearer>();
    Listener plain{&calls, "plain"};  // not a scene object: lives as long as its owner says
    dispatcher.RegisterMessageHandler(3, MessageHandler::Bind(&gone, &Hearer::Handle));
    dispatcher.RegisterMessageHandler(3, MessageHandler::Bind(&stays, &Hearer::Handle));
    dispatcher.RegisterMessageHandler(3, MessageHandler::Bind(&plain, &Listener::Handle));
    // Bound while the object is alive, to show below that a copy outside the dispatcher also
    // notices the destruction.
    const MessageHandler kept = MessageHandler::Bind(&gone, &Hearer::Handle);
    dispatcher.SendMessage(3);
    ASSERT_EQ(gone.heard, 1);

    world.Destroy(gone.gameObject());
    // The step lets the world carry out the destruction. From here on the reference gone must not
    // be used, so the checks look at the other two listeners.
    world.Step(1.0f / 60);
    EXPECT_TRUE(kept.Expired());
    kept(3, {});  // a copy held elsewhere does nothing either
    dispatcher.SendMessage(3);
    // One call from each send so far; the expired handler ahead of it in the list did not stop the
    // later ones.
    EXPECT_EQ(stays.heard, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"plain:3", "plain:3"}));
    // Dropped: unregistering the stale handler finds nothing, and nothing else is removed.
    dispatcher.UnRegisterMessageHandler(3, kept);
    dispatcher.SendMessage(3);
    EXPECT_EQ(stays.heard, 3);
}

TEST(DebugToolTest, LinesCarryTheirCategoryAndTheSwitchSilencesBothLevels) {
    testing_support::LogCapture log;
    // The switch is static and shared by the whole process, so the test sets it before relying on
    // it and turns it back on at the end for later tests.
    DebugTool::SetDebugStatu(true);
    DebugTool::Log(DebugType::UserData, "User Data Exists");
    DebugTool::LogError(DebugType::UnlockArea, "pad 3 missing");
    DebugTool::SetDebugStatu(false);
    DebugTool::Log(DebugType::Npc, "hidden");
    DebugTool::LogError(DebugType::Npc, "hidden");
    DebugTool::SetDebugStatu(true);
    // Of four calls only the two made while the switch was on are captured; errors are silenced
    // like ordinary lines.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].text, "[UserData]: User Data Exists");
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Info);
    EXPECT_EQ(log.lines[1].text, "[UnlockArea]: pad 3 missing");
    EXPECT_EQ(log.lines[1].level, engine::LogLevel::Error);
}

TEST(LogTest, EngineLinesNameTheirSubsystemAtEveryLevel) {
    testing_support::LogCapture log;
    engine::Log::Info("Nav", "built");
    engine::Log::Warn("Content", "Plot has no field \"x\"; ignored");
    engine::Log::Error("Audio", "sound did not load");
    ASSERT_EQ(log.lines.size(), 3u);
    // Levels and texts are matched by index, in the order of the three calls above.
    const engine::LogLevel levels[] = {engine::LogLevel::Info, engine::LogLevel::Warn, engine::LogLevel::Error};
    const char* texts[] = {"Nav: built", "Content: Plot has no field \"x\"; ignored", "Audio: sound did not load"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(log.lines[i].level, levels[i]);
        EXPECT_EQ(log.lines[i].text, texts[i]);
    }
}

}  // namespace
