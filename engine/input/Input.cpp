#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace engine {

namespace {
// The game reads input many times a frame (every coin pile asks for its shortcut key), so the
// current world's input state is looked up once and kept while neither the current world nor the
// set of input systems changes. A world that is destroyed takes its input system with it, and a
// new world at the same address has none until one is made, so both show in the generation.
const InputState& State() {
    static const InputState idle;
    struct Found {
        const World* world = nullptr;
        uint64_t generation = 0;
        const InputState* state = nullptr;
    };
    static Found found;
    const World* world = World::Current();
    if (!world) return idle;
    if (found.world != world || found.generation != InputSystem::generation() || !found.state) {
        const InputSystem* system = world->GetSystem<InputSystem>();
        found = {world, InputSystem::generation(), system ? &system->state() : &idle};
    }
    return *found.state;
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
