// Fuzz target for the scene loader: any text as a scene of the engine's own components, loaded
// into a fresh world and stepped once. ContentError and ResourceError are the expected refusals
// (templates are looked up in the shipped content); a crash, a sanitizer report, a hang, unbounded
// memory or another exception is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/app/Resources.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (engine::RegisterEngineComponents(), true);
    (void)registered;
    engine::Json document;
    try {
        document = engine::Json::parse(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    } catch (const engine::Json::exception&) {  // not JSON, or a number beyond a double
        return 0;
    }
    engine::World world;
    try {
        engine::LoadSceneJson(world, document, "fuzz");
        world.Step(1.0f / 60);
        engine::DumpWorld(world);
    } catch (const engine::ContentError&) {
    } catch (const engine::ResourceError&) {
    }
    return 0;
}
