/*
 * Drives the event system the way a player would: tests queue touches or mouse input, step the
 * world with Frame(), and compare what reached the widgets. Recorder components append to the
 * fixture's journal, so one vector comparison checks both which object took an event and the order
 * across objects. Button tests count clicks through onClick instead. Queued input needs a frame
 * before its effect can be checked. The last test needs no widgets and calls ListenerList
 * directly.
 */
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"

using namespace engine;
using namespace widgets_test;

namespace {

// Notes every pointer event it takes as "<object>.<event>", with the dragged object's name.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // Must be set before the first event, since Note() writes through it unchecked; Listen() does
    // so right after adding the component.
    std::vector<std::string>* journal = nullptr;
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }

private:
    void Note(const std::string& what, const PointerEventData& e) {
        std::string entry = gameObject().name() + "." + what;
        // Drag entries add the name of the object in pointerDrag, or "-" when it is null, as in
        // "knob.drag(knob)".
        if (what != "down" && what != "up")
            entry += "(" + (e.pointerDrag ? e.pointerDrag->name() : std::string("-")) + ")";
        journal->push_back(entry);
    }
};

struct EventSystemTest : WidgetFixture {
    // The world belongs to the base fixture and is built first, so these member initialisers can
    // already use it.
    InputSystem& input = InputSystem::Of(world);
    Canvas& canvas = MakeCanvas();
    std::vector<std::string> journal;

    Recorder& Listen(RectTransform& widget) {
        Recorder& r = widget.gameObject().AddComponent<Recorder>();
        r.journal = &journal;
        return r;
    }
    // With anchors and pivot at zero, position is the lower-left corner. On a 1280x720 screen one
    // canvas unit is one pixel, so a square at (50, 50) covers 50 to 150 on both axes.
    RectTransform& Square(const std::string& name, GameObject& parent, Vector2 position, float size = 100) {
        return MakeWidget(name, parent, {{0, 0}, {0, 0}, {0, 0}, {size, size}, position});
    }
    void Tap(Vector2 at) {
        input.TouchBegin(0, at);
        // Press and release each get a frame of their own, so the press has been handled before
        // the release is queued.
        Frame();
        input.TouchEnd(0, at);
        Frame();
    }
};

TEST_F(EventSystemTest, PressGoesToTheTopmostVisibleTarget) {
    Recorder& back = Listen(Square("back", canvas.gameObject(), {0, 0}));
    Recorder& front = Listen(Square("front", canvas.gameObject(), {50, 50}));
    // A child without a handler passes the press to its parent.
    RectTransform& icon = Square("icon", front.gameObject(), {0, 0}, 20);

    // (60, 60) lies in back (0 to 100), in front (50 to 150) and in icon (50 to 70).
    Tap({60, 60});    // overlap: the later sibling is drawn on top
    Tap({25, 25});    // only the back one
    Tap({400, 400});  // nothing there
    EXPECT_EQ(journal, (std::vector<std::string>{"front.down", "front.up", "back.down", "back.up"}));
    // Raycast names the object that was hit, icon, while the journal names front: the handler is
    // looked for up the parents only after the hit.
    EXPECT_EQ(EventSystem::Of(world).Raycast({60, 60}), &icon.gameObject());

    journal.clear();
    front.gameObject().SetActive(false);
    Tap({60, 60});
    front.gameObject().SetActive(true);
    // The Recorder on front stays enabled, but neither front's Image nor the icon's can be hit
    // now, so the tap falls through to back.
    front.gameObject().GetComponent<Image>()->SetEnabled(false);
    icon.GetComponent<Image>()->raycastTarget = false;
    Tap({60, 60});
    back.SetEnabled(false);  // a disabled handler takes nothing
    Tap({25, 25});
    // Four entries come from the two taps at (60, 60); the tap at (25, 25) adds none.
    EXPECT_EQ(journal, (std::vector<std::string>{"back.down", "back.up", "back.down", "back.up"}));
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasIsOnTop) {
    Canvas& overlay = MakeCanvas("Overlay", 5);
    Canvas& hud = MakeCanvas("Hud", 0);  // created later but drawn first
    Listen(Square("popup", overlay.gameObject(), {0, 0}));
    Listen(Square("hud", hud.gameObject(), {0, 0}));
    Tap({10, 10});
    // Disabling the Canvas component is enough to take popup out of the way, though its object
    // stays active.
    overlay.SetEnabled(false);
    Tap({10, 10});
    EXPECT_EQ(journal, (std::vector<std::string>{"popup.down", "popup.up", "hud.down", "hud.up"}));
}

TEST_F(EventSystemTest, DragEventsNameTheDraggedObjectAndStartPastTheThreshold) {
    Listen(Square("knob", canvas.gameObject(), {100, 100}));
    input.TouchBegin(4, {150, 150});
    Frame();
    input.TouchMove(4, {155, 150});  // within the threshold: no drag yet
    Frame();
    // Now 15 pixels from the press instead of 5. The begin event and the first drag both arrive in
    // this frame.
    input.TouchMove(4, {165, 150});
    Frame();
    input.TouchMove(4, {400, 150});  // off the knob: the drag stays with it
    Frame();
    input.TouchEnd(4, {400, 150});
    Frame();
    // The up event comes before the end event, and a release at the last known position adds no
    // further drag.
    EXPECT_EQ(journal, (std::vector<std::string>{"knob.down", "knob.begin(knob)", "knob.drag(knob)", "knob.drag(knob)",
                                                 "knob.up", "knob.end(knob)"}));
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    RectTransform& okRect = Square("ok", canvas.gameObject(), {0, 0});
    RectTransform& cancelRect = Square("cancel", canvas.gameObject(), {200, 0});
    Button& ok = okRect.gameObject().AddComponent<Button>();
    Button& cancel = cancelRect.gameObject().AddComponent<Button>();
    int okClicks = 0, cancelClicks = 0;
    ok.onClick.AddListener([&] { ++okClicks; });
    cancel.onClick.AddListener([&] { ++cancelClicks; });

    input.TouchBegin(0, {50, 50});
    Frame();
    EXPECT_TRUE(ok.isPressed());
    input.TouchEnd(0, {50, 50});
    Frame();
    EXPECT_FALSE(ok.isPressed());
    EXPECT_EQ(okClicks, 1);

    // Pressed on one button, released on the other: neither clicks.
    input.TouchBegin(0, {50, 50});
    Frame();
    // (250, 50) is inside cancel, which covers 200 to 300.
    input.TouchMove(0, {250, 50});
    Frame();
    input.TouchEnd(0, {250, 50});
    Frame();
    // The mouse clicks like a finger.
    input.MouseMove({250, 50});
    input.MouseDown(0);
    Frame();
    input.MouseUp(0);
    Frame();
    EXPECT_EQ(okClicks, 1);
    // This one click is the mouse's; had the finger's release counted, it would be 2.
    EXPECT_EQ(cancelClicks, 1);

    ok.interactable = false;
    Tap({50, 50});
    EXPECT_EQ(okClicks, 1);
    // Interactable again, so that the inactive object is the only reason left for the missing
    // click.
    ok.interactable = true;
    okRect.gameObject().SetActive(false);
    Tap({50, 50});
    EXPECT_EQ(okClicks, 1);
}

TEST_F(EventSystemTest, ObjectsDestroyedWhileHeldAreForgotten) {
    Recorder& knob = Listen(Square("knob", canvas.gameObject(), {0, 0}));
    RectTransform& buttonRect = Square("button", canvas.gameObject(), {200, 0});
    Button& button = buttonRect.gameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });

    input.TouchBegin(1, {50, 50});
    input.TouchBegin(2, {250, 50});
    Frame();
    // 40 pixels is past the drag threshold, so the knob is destroyed in the middle of a drag and
    // the button in the middle of a press.
    input.TouchMove(1, {90, 50});
    Frame();
    world.Destroy(knob.gameObject());
    world.Destroy(button.gameObject());
    Frame();
    input.TouchMove(1, {95, 50});
    input.TouchEnd(1, {95, 50});
    input.TouchEnd(2, {250, 50});
    Frame();
    // A second frame gives an up or end event that was put off by a frame the chance to show up in
    // the journal.
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"knob.down", "knob.begin(knob)", "knob.drag(knob)"}));
    EXPECT_EQ(clicks, 0);
}

TEST(ListenerListTest, OwnedListenersStopWithTheirOwnerAndRemovalTakesEffectNextCall) {
    World world;
    GameObject& panel = world.CreateObject("panel");
    ListenerList list;
    std::vector<int> calls;
    // Declared before the first listener, which captures it by reference; the real id is stored
    // only when the second listener is added.
    int second = 0;
    list.AddListener([&] {
        calls.push_back(1);
        list.RemoveListener(second);
    });
    second = list.AddListener([&] { calls.push_back(2); });
    list.AddListener([&] { calls.push_back(3); }, panel.transform());
    list.Invoke();
    world.DestroyImmediate(panel);
    list.Invoke();
    // The first Invoke still runs 2 after listener 1 has removed it, giving 1, 2, 3. By the
    // second, 2 is removed and 3 has gone with panel, leaving 1, whose repeated removal of the
    // same id does no harm.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1}));
    EXPECT_EQ(list.listenerCount(), 1);
}

}  // namespace
