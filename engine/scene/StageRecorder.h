#pragma once
// Told how long each stage of a frame took, when attached to a world (World::SetStageRecorder):
// the frame-time record of headless runs uses it to say what ran in a slow frame. A stage is a
// step of World::Step by name ("update", "late update", ...) or one system's step in a phase, in
// which case `system` names the system's type. Nothing is timed while none is attached.
#include <typeinfo>

namespace engine {

class StageRecorder {
public:
    virtual ~StageRecorder() = default;
    virtual void BeginFrame() = 0;
    virtual void Stage(const char* stage, const std::type_info* system, double seconds) = 0;
    // cpuSeconds: the processor time the frame's thread used; far less than seconds means the
    // thread was kept waiting (another process had the processor), not that the frame did more.
    virtual void EndFrame(double seconds, double cpuSeconds) = 0;
};

}  // namespace engine
