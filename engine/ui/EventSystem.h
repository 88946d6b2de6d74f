#pragma once
// Routes pointers (touches, or the left mouse button when no finger is down) to widgets.
//
// Each frame, in phase Input, after the input state of the frame is made: the layout of every
// root canvas is applied (the screen may have changed), then each pointer is processed in the
// order of the touch list:
//   press    the topmost widget under the point is found (the last-drawn active Image with
//            raycastTarget on an enabled root canvas: canvases by ascending sortingOrder, then
//            parents before children, earlier siblings before later ones). From it up through
//            its parents, the first object with an IPointerDownHandler takes OnPointerDown (or,
//            without one, the first with an IPointerClickHandler becomes the pressed object);
//            the first object with an IDragHandler becomes the event's pointerDrag.
//   move     once the pointer has moved pixelDragThreshold pixels from where it went down,
//            pointerDrag gets OnBeginDrag, and from then on OnDrag for every frame it moves;
//            a pressed object other than pointerDrag gets OnPointerUp then and loses the click.
//   release  the pressed object gets OnPointerUp, then OnPointerClick if the first click
//            handler above the object now under the pointer is that same object; a dragged
//            object gets OnEndDrag.
// Inactive objects, disabled components and objects being destroyed take no events. The
// system keeps only weak references to what a held pointer pressed or drags.
#include <map>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Canvas;
class InputSystem;

class EventSystem : public WorldSystem {
public:
    // The world's event system, created (with the world's input) on first use.
    static EventSystem& Of(World& world);
    explicit EventSystem(World& world);

    // How far (pixels) a pointer travels before a drag begins.
    float pixelDragThreshold = 10.0f;

    void Step(Phase phase) override;
    bool StepsIn(Phase phase) const override { return phase == Phase::Input; }
    void OnObjectRemoved(GameObject& object) override;

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // Enabled root canvases in drawing order.
    std::vector<Canvas*> RootCanvases() const;
    // Applies the layout of every root canvas to its widgets' transforms (the front-end calls it
    // before drawing when the screen changed).
    void SyncLayout();

    // The topmost raycast target under the screen point, or null.
    GameObject* Raycast(Vector2 screenPoint) const;
    // Every raycast target under the screen point, topmost first.
    std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;

    // The first object from start up through its parents with an active, enabled handler I.
    template <class I>
    static GameObject* GetEventHandler(GameObject* start);

private:
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> press;
        Ref<GameObject> drag;
        Ref<GameObject> pressRaycast;
        Vector2 last;
    };

    void ProcessTouches();
    void ProcessMouse();
    // The screen the layout was last made for: a new size or safe area is applied next frame.
    int laidOutWidth_ = -1, laidOutHeight_ = -1;
    Rect laidOutSafeArea_{};
    void Press(Pointer& p, Vector2 position);
    void Move(Pointer& p, Vector2 position);
    void Release(Pointer& p, Vector2 position);
    void Refresh(Pointer& p, Vector2 position);
    void CollectHits(GameObject& object, Vector2 screenPoint, std::vector<GameObject*>& hits) const;

    World& world_;
    InputSystem& input_;
    std::vector<Ref<Canvas>> canvases_;
    std::map<int, Pointer> pointers_;
};

namespace ui_detail {
bool Receives(const Component& component);
}

template <class I>
GameObject* EventSystem::GetEventHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (ui_detail::Receives(*c) && dynamic_cast<I*>(c.get())) return o;
        }
    }
    return nullptr;
}

}  // namespace engine
