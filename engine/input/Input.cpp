#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace engine {

namespace {
const InputState& State() {
    static const InputState idle;
    World* world = World::Current();
    if (!world) return idle;
    const InputSystem* system = world->GetSystem<InputSystem>();
    return system ? system->state() : idle;
}
}  // namespace

int Input::touchCount() { return static_cast<int>(State().touches().size()); }

Touch Input::GetTouch(int index) {
    const auto& list = State().touches();
    if (index < 0 || index >= static_cast<int>(list.size())) return Touch{};
    return list[static_cast<size_t>(index)];
}

std::vector<Touch> Input::touches() { return State().touches(); }

Vector3 Input::mousePosition() { return Vector3(State().mousePosition()); }
bool Input::GetMouseButton(int button) { return State().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return State().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return State().GetMouseButtonUp(button); }

bool Input::GetKey(KeyCode key) { return State().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return State().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return State().GetKeyUp(key); }
bool Input::anyKey() { return State().anyKey(); }
bool Input::anyKeyDown() { return State().anyKeyDown(); }

float Input::GetAxis(std::string_view name) { return State().GetAxis(name); }

}  // namespace engine
