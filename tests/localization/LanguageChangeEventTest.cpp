/*
 * Exercises the event behind language changes: order of calls, removal, equality of callbacks and
 * changes made during a call. The listeners append their letters to one shared string, so a single
 * comparison shows who was called, how often and in which order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/config/LocalizationManager.h"

namespace {

// Writes its letter into a shared log when called, and may act on the event while it is called.
struct Listener {
    char letter;
    std::string* log;
    std::function<void()> action = {};
    void Hear() {
        *log += letter;
        if (action) action();
    }
    // A second method on the same object, so that two callbacks can differ in their function
    // alone.
    void HearLoudly() { *log += static_cast<char>(letter - 'a' + 'A'); }
    // Builds a new callback on each call; Unsubscribe still finds the old one because equality
    // rests on object and function.
    LanguageChangeEvent::Callback Callback() { return LanguageChangeEvent::Callback::Of<&Listener::Hear>(*this); }
};

TEST(LanguageChangeEvent, UnsubscribeRemovesTheLastEqualSubscription) {
    std::string log;
    Listener a{'a', &log}, b{'b', &log};
    LanguageChangeEvent event;
    event.Subscribe(a.Callback());
    event.Subscribe(b.Callback());
    event.Subscribe(a.Callback());

    event.Invoke();
    EXPECT_EQ(log, "aba");

    log.clear();
    // One call removes one subscription. Dropping the later a leaves "ab"; dropping the first
    // would give "ba".
    event.Unsubscribe(a.Callback());
    event.Invoke();
    EXPECT_EQ(log, "ab");

    log.clear();
    event.Unsubscribe(a.Callback());
    event.Unsubscribe(a.Callback());  // no longer subscribed: nothing happens
    event.Invoke();
    EXPECT_EQ(log, "b");
}

TEST(LanguageChangeEvent, CallbacksAreEqualOnlyForTheSameObjectAndFunction) {
    std::string log;
    Listener a{'a', &log}, b{'b', &log};
    const auto loudA = LanguageChangeEvent::Callback::Of<&Listener::HearLoudly>(a);
    EXPECT_EQ(a.Callback(), a.Callback());
    EXPECT_FALSE(a.Callback() == b.Callback());
    EXPECT_FALSE(a.Callback() == loudA);

    LanguageChangeEvent event;
    event.Subscribe(a.Callback());
    event.Subscribe(loudA);
    // b was never subscribed, so this must leave both callbacks of a in place.
    event.Unsubscribe(b.Callback());
    event.Invoke();
    EXPECT_EQ(log, "aA");

    log.clear();
    event.Unsubscribe(a.Callback());
    event.Invoke();
    EXPECT_EQ(log, "A");
}

TEST(LanguageChangeEvent, ChangesDuringACallTakeEffectForWhoIsLeft) {
    std::string log;
    LanguageChangeEvent event;
    Listener c{'c', &log};
    Listener b{'b', &log};
    Listener a{'a', &log, [&] {
                   event.Unsubscribe(b.Callback());  // b has not been called yet: it is skipped
                   event.Subscribe(c.Callback());    // c joins for the next call
               }};
    event.Subscribe(a.Callback());
    event.Subscribe(b.Callback());

    event.Invoke();
    EXPECT_EQ(log, "a");

    log.clear();
    // Without this, a would subscribe c a second time during the next call.
    a.action = nullptr;
    event.Invoke();
    EXPECT_EQ(log, "ac");
}

}  // namespace
