#pragma once
// Runs the world's routines: each started routine is a task with a stack of coroutine frames
// (the routine and the routines it awaits) and the one wait it is suspended on.
//
// Each frame the routines whose wait is over resume in the order they were started, each wait
// judged when its turn comes (so a condition sees what routines resumed before it did). Waits
// for game time are kept soonest first and only those that are over are looked at; waits for a
// frame or a condition are looked at every frame. A routine started while others resume has run
// to its first wait and waits for the next frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class Component;

// Identifies one started routine; 0 is never a routine.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class RoutineTask {
public:
    enum class Wait { None, Seconds, Frame, Until, Child };

    uint64_t id = 0;
    const Component* owner = nullptr;
    std::vector<Routine::Handle> stack;
    Wait wait = Wait::None;
    double resumeAt = 0;
    int64_t waitFrame = 0;
    std::function<bool()> predicate;
    bool stopped = false;
    bool running = false;

    ~RoutineTask();
};

class RoutineScheduler {
public:
    // Starts a routine owned by a component (or by nobody) and runs it up to its first wait.
    RoutineHandle Start(Routine routine, const Component* owner);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

    // Resumes every routine whose wait is over; called once per frame.
    void ResumeDue();

    // The task whose frame is running now; waits register themselves on it.
    static RoutineTask* Current() { return current_; }

private:
    // A wait for game time, in a heap with the soonest at the front.
    struct Timed {
        double resumeAt;
        RoutineTask* task;
    };
    static bool Later(const Timed& a, const Timed& b) { return a.resumeAt > b.resumeAt; }

    void Run(RoutineTask& task);
    bool Due(const RoutineTask& task) const;
    // Puts a waiting task where ResumeDue looks for it.
    void File(RoutineTask& task);
    void Sweep();

    std::vector<std::unique_ptr<RoutineTask>> tasks_;  // in start order
    // Every waiting task is in one of these two until ResumeDue takes it out to look at it.
    std::vector<RoutineTask*> polled_;
    std::vector<Timed> timed_;
    std::vector<RoutineTask*> due_;  // kept for its capacity
    uint64_t nextId_ = 1;
    bool resuming_ = false;
    bool ended_ = false;  // a task finished or was stopped since the last sweep
    static inline RoutineTask* current_ = nullptr;
};

}  // namespace engine
