/*
 * Turns the frame's touches or mouse state into handler calls on widgets. Step refreshes the
 * layout, then passes each pointer to Press, Move or Release, which share one Pointer record per
 * finger or mouse in pointers_. Press picks the targets by raycast and stores them as weak
 * references; Move and Release work from those stored targets, not from whatever lies under the
 * pointer by then. Handlers can destroy objects at any point, so the references are read again
 * after calls.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace ui_detail {
bool Receives(const Component& component) {
    return component.isActiveAndEnabled() && !component.gameObject().IsDestroyed();
}
}  // namespace ui_detail

namespace {

// The mouse shares pointers_ with the fingers under this key, which ProcessTouches has to spare
// when it drops missing fingers.
constexpr int kMousePointer = -1;

// Calls every active, enabled handler I on the target object itself.
template <class I, class F>
void Execute(GameObject* target, F&& call) {
    if (!target) return;
    // Handlers are gathered as weak references before the first call, because a handler may add or
    // destroy components on the target. Each is checked again just before its turn, so one that an
    // earlier handler disabled is skipped.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->components()) {
        if (dynamic_cast<I*>(c.get())) handlers.emplace_back(c.get());
    }
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.get();
        if (c && ui_detail::Receives(*c)) call(*dynamic_cast<I*>(c));
    }
}

bool Moved(Vector2 delta) { return delta.x != 0.0f || delta.y != 0.0f; }

}  // namespace

EventSystem& EventSystem::Of(World& world) {
    if (auto* existing = world.GetSystem<EventSystem>()) return *existing;
    return world.AddSystem<EventSystem>(world);
}

EventSystem::EventSystem(World& world) : world_(world), input_(InputSystem::Of(world)) {}

void EventSystem::AddCanvas(Canvas& canvas) {
    // A canvas is listed once however often it is added; a second entry would be laid out and
    // raycast twice.
    for (const auto& ref : canvases_)
        if (ref.get() == &canvas) return;
    canvases_.emplace_back(&canvas);
}

void EventSystem::RemoveCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& ref) { return !ref || ref.get() == &canvas; });
}

void EventSystem::OnObjectRemoved(GameObject& object) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& ref) { return !ref || &ref->gameObject() == &object; });
}

std::vector<Canvas*> EventSystem::RootCanvases() const {
    std::vector<Canvas*> result;
    for (const auto& ref : canvases_) {
        Canvas* c = ref.get();
        if (c && ui_detail::Receives(*c) && c->isRootCanvas()) result.push_back(c);
    }
    // Creation order breaks ties through instanceId, so canvases with equal sortingOrder keep the
    // same order however they were enabled.
    std::stable_sort(result.begin(), result.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->gameObject().instanceId() < b->gameObject().instanceId();
    });
    return result;
}

void EventSystem::SyncLayout() {
    for (Canvas* c : RootCanvases()) c->SyncLayout();
}

void EventSystem::CollectHits(GameObject& object, Vector2 screenPoint, std::vector<GameObject*>& hits) const {
    // An inactive object or a disabled canvas cuts off its whole subtree, while a disabled or
    // non-target image below only leaves out its own object and the children are still tested.
    if (!object.activeSelf() || object.IsDestroyed()) return;
    if (const Canvas* c = object.GetComponent<Canvas>(); c && !c->enabled()) return;
    const Image* image = object.GetComponent<Image>();
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (image && rect && image->enabled() && image->raycastTarget &&
        RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint)) {
        hits.push_back(&object);
    }
    for (GameObject* child : object.children()) CollectHits(*child, screenPoint, hits);
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<GameObject*> hits;
    for (Canvas* c : RootCanvases()) {
        if (c->gameObject().activeInHierarchy()) CollectHits(c->gameObject(), screenPoint, hits);
    }
    // Hits were gathered in drawing order, so the last one is on top. A panel with children A and
    // B, all under the point, is gathered as panel, A, B and returned as B, A, panel.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* EventSystem::Raycast(Vector2 screenPoint) const {
    const auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

void EventSystem::Step(Phase phase) {
    if (phase != Phase::Input) return;
    input_.EnsureAdvanced();
    const InputState& in = input_.state();
    // Routing needs the widgets' current rectangles only when a pointer is down or held; the
    // drawing side lays out for itself, so a frame with no pointer (every headless frame without
    // taps) skips the layout.
    const Rect safe = Screen::safeArea();
    // The stored size starts at -1, so the first Input step counts as a change and lays out.
    const bool screenChanged = Screen::width() != laidOutWidth_ || Screen::height() != laidOutHeight_ ||
                               safe.x != laidOutSafeArea_.x || safe.y != laidOutSafeArea_.y ||
                               safe.width != laidOutSafeArea_.width || safe.height != laidOutSafeArea_.height;
    // A held pointer keeps the frame from being skipped even when the button is already up;
    // otherwise the release would go unseen.
    if (!screenChanged && in.touches().empty() && pointers_.empty() && !in.GetMouseButtonDown(0)) return;
    laidOutWidth_ = Screen::width();
    laidOutHeight_ = Screen::height();
    laidOutSafeArea_ = safe;
    SyncLayout();
    if (!in.touches().empty()) {
        ProcessTouches();
    } else {
        ProcessMouse();
    }
}

void EventSystem::ProcessTouches() {
    // A copy, so the list stays the same while handlers run.
    const std::vector<Touch> touches = input_.state().touches();
    for (const Touch& t : touches) {
        if (t.phase == TouchPhase::Began) {
            Pointer& p = pointers_[t.fingerId];
            // Clears what an earlier press under the same finger id may have left behind.
            p = Pointer{};
            p.data.pointerId = t.fingerId;
            Press(p, t.position);
            continue;
        }
        auto it = pointers_.find(t.fingerId);
        if (it == pointers_.end()) continue;  // went down before this system existed
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            Release(it->second, t.position);
            pointers_.erase(it);
        } else {
            Move(it->second, t.position);
        }
    }
    // A finger that left the list without being seen to end (the system missed the frame) is
    // forgotten without events.
    std::erase_if(pointers_, [&](const auto& entry) {
        if (entry.first == kMousePointer) return false;
        return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == entry.first; });
    });
}

void EventSystem::ProcessMouse() {
    const InputState& in = input_.state();
    const Vector2 position = in.mousePosition();
    if (in.GetMouseButtonDown(0)) {
        Pointer& p = pointers_[kMousePointer];
        p = Pointer{};
        p.data.pointerId = kMousePointer;
        Press(p, position);
        return;
    }
    auto it = pointers_.find(kMousePointer);
    if (it == pointers_.end()) return;
    // A button that is no longer held also counts as a release, so a missed up event can't leave
    // the press hanging.
    if (in.GetMouseButtonUp(0) || !in.GetMouseButton(0)) {
        Release(it->second, position);
        pointers_.erase(it);
        return;
    }
    Move(it->second, position);
}

// Brings the event data up to date before handlers see it. delta is taken against the previous
// position before that is overwritten, and the raw pointers are read anew from the weak
// references, so an object destroyed since the last frame shows up as null.
void EventSystem::Refresh(Pointer& p, Vector2 position) {
    PointerEventData& d = p.data;
    d.delta = position - p.last;
    d.position = position;
    p.last = position;
    d.pointerPress = p.press.get();
    d.pointerDrag = p.drag.get();
    d.pointerPressRaycast.gameObject = p.pressRaycast.get();
}

void EventSystem::Press(Pointer& p, Vector2 position) {
    PointerEventData& d = p.data;
    d.position = d.pressPosition = position;
    d.delta = Vector2::zero;
    d.eligibleForClick = true;
    d.dragging = false;
    p.last = position;
    GameObject* hit = Raycast(position);
    d.pointerCurrentRaycast = d.pointerPressRaycast = {hit, position};
    p.pressRaycast = hit;
    // The drag target is found before OnPointerDown is called, so that handler already sees
    // pointerDrag filled in.
    p.drag = GetEventHandler<IDragHandler>(hit);
    d.pointerDrag = p.drag.get();
    // A down handler wins over a click handler even when the click handler is nearer: pressing a
    // click-only child inside a Button makes the Button the pressed object. The release then looks
    // for the nearest click handler, finds the child, and no click is sent.
    GameObject* down = GetEventHandler<IPointerDownHandler>(hit);
    if (!down) {
        p.press = GetEventHandler<IPointerClickHandler>(hit);
        d.pointerPress = p.press.get();
        return;
    }
    p.press = down;
    d.pointerPress = down;
    Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void EventSystem::Move(Pointer& p, Vector2 position) {
    Refresh(p, position);
    PointerEventData& d = p.data;
    if (!Moved(d.delta)) return;
    d.pointerCurrentRaycast = {Raycast(position), position};
    GameObject* drag = p.drag.get();
    if (!drag) return;
    // Squared lengths avoid a square root: with the threshold at 10, an offset of (6, 8) gives 36
    // + 64 = 100 and starts the drag. The offset is measured from the press point, so small jitter
    // around it doesn't add up. The frame that starts the drag goes on to send OnDrag as well.
    if (!d.dragging && (position - d.pressPosition).sqrMagnitude() >= pixelDragThreshold * pixelDragThreshold) {
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    if (!d.dragging) return;
    // Both references are read again because OnBeginDrag may have destroyed either object. When
    // one object takes both press and drag, the press survives and can still end in a click after
    // the drag.
    if (p.press.get() != p.drag.get()) {
        // The drag goes to another object than the press: the press ends without a click.
        GameObject* press = p.press.get();
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        p.press = nullptr;
        d.pointerPress = nullptr;
    }
    d.pointerDrag = p.drag.get();
    Execute<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(Pointer& p, Vector2 position) {
    Refresh(p, position);
    PointerEventData& d = p.data;
    // Held weakly because OnPointerUp, called next, may destroy the object under the pointer.
    const Ref<GameObject> over = Raycast(position);
    d.pointerCurrentRaycast = {over.get(), position};
    Execute<IPointerUpHandler>(p.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Searched only after OnPointerUp, so a handler that disables its own component there gets no
    // click.
    GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(over.get());
    GameObject* press = p.press.get();
    if (press && press == clickTarget && d.eligibleForClick) {
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    // OnEndDrag is sent only if the drag really began; a press that stayed under the threshold
    // ends without it.
    if (d.dragging && p.drag) {
        d.pointerDrag = p.drag.get();
        Execute<IEndDragHandler>(p.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    d.eligibleForClick = false;
    d.dragging = false;
    p.press = nullptr;
    p.drag = nullptr;
}

}  // namespace engine
