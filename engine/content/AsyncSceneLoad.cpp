/*
 * Loads scenes one step at a time from a queue held by a world system that runs in the input
 * phase. LoadSceneAsync only queues; each Step then takes the front load one stage further. Caller
 * and queue share the AsyncOperation: progress goes out through it and allowSceneActivation comes
 * in. A load held back at the front also holds up those behind it.
 */
#include "engine/content/AsyncSceneLoad.h"

#include <vector>

#include "engine/app/Resources.h"
#include "engine/content/ContentError.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Progress at each stage, as a background load reports it: reading, parsed and waiting.
constexpr float kReadProgress = 0.3f;
constexpr float kLoadedProgress = 0.9f;

}  // namespace

class SceneLoadSystem : public WorldSystem {
public:
    explicit SceneLoadSystem(World& world) : world_(world) {}

    void Add(std::shared_ptr<AsyncOperation> operation, std::string name) {
        loads_.push_back(Load{std::move(operation), std::move(name), Stage::Read, nullptr, Json()});
    }

    bool StepsIn(Phase phase) const override { return phase == Phase::Input; }
    void Step(Phase phase) override {
        if (phase != Phase::Input || loads_.empty()) return;
        // One stage per frame for the oldest load; the others wait their turn.
        Load& load = loads_.front();
        const std::string path = "Scenes/" + load.name;
        // With activation allowed, a load at the front takes three steps, and progress reads 0.3,
        // 0.9 and then 1.
        switch (load.stage) {
            case Stage::Read:
                try {
                    // Keeps the address of the text, not a copy, so the text must stay loaded
                    // until the Parse step.
                    load.text = &Resources::LoadText(path);
                } catch (const ResourceError& e) {
                    // Taken off before throwing, so the failed load is not tried again next frame
                    // and the next one can proceed. Its operation never reads done.
                    loads_.erase(loads_.begin());
                    throw ContentError(e.what());
                }
                load.operation->progress_ = kReadProgress;
                load.stage = Stage::Parse;
                return;
            case Stage::Parse:
                try {
                    load.document = Json::parse(*load.text);
                } catch (const Json::parse_error& e) {
                    // The erase ends the life of load; the message uses path, which is a string of
                    // its own.
                    loads_.erase(loads_.begin());
                    throw ContentError(path + ": " + e.what());
                }
                load.operation->progress_ = kLoadedProgress;
                load.stage = Stage::Waiting;
                return;
            case Stage::Waiting: {
                if (!load.operation->allowSceneActivation) return;
                // Moved out and off the queue before the switch: load refers into the vector,
                // which changes if creating the scene queues another load, and a throw must not
                // leave this one at the front.
                Load activating = std::move(load);
                loads_.erase(loads_.begin());
                world_.UnloadCurrentScene();
                LoadSceneJson(world_, activating.document, path);
                // Reached only when the new scene was created; if that throws, the old scene is
                // already unloaded and isDone stays false.
                activating.operation->progress_ = 1;
                activating.operation->done_ = true;
                return;
            }
        }
    }

private:
    enum class Stage { Read, Parse, Waiting };
    struct Load {
        std::shared_ptr<AsyncOperation> operation;
        std::string name;
        Stage stage = Stage::Read;
        const std::string* text = nullptr;
        Json document;
    };
    World& world_;
    std::vector<Load> loads_;
};

std::shared_ptr<AsyncOperation> LoadSceneAsync(World& world, const std::string& name) {
    auto* system = world.GetSystem<SceneLoadSystem>();
    // One system per world, so its loads share one queue and run in the order of the calls.
    if (!system) system = &world.AddSystem<SceneLoadSystem>(world);
    auto operation = std::make_shared<AsyncOperation>();
    system->Add(operation, name);
    return operation;
}

}  // namespace engine
