#pragma once
// Loading a scene in the background, the way a boot screen needs it: the work is spread over the
// following frames (read the file, then parse it), progress is reported from 0 to 0.9, and a load
// whose activation is held back stops at 0.9 until allowed. The switch itself (unloading the
// current scene, creating the new one) happens at the start of the frame after activation is
// allowed, before any object starts or updates, so nothing runs half in one scene and half in the
// other; then progress reads 1 and isDone true.
//
// A scene file that is missing or malformed throws ContentError out of the frame that reaches it.
#include <memory>
#include <string>

namespace engine {

class World;

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // While false, a loaded scene waits at progress 0.9.
    bool allowSceneActivation = true;

private:
    friend class SceneLoadSystem;
    float progress_ = 0;
    bool done_ = false;
};

// Starts loading content/Scenes/<name>.json; nothing happens in this call.
std::shared_ptr<AsyncOperation> LoadSceneAsync(World& world, const std::string& name);

}  // namespace engine
