/*
 * Start wraps a routine in a task and runs it; each co_await reaches an await_transform, which
 * writes the wait onto the current task, and File then puts the suspended task in the polled list
 * or the time heap. ResumeDue empties the polled list and the elapsed part of the heap, runs what
 * is due and files the rest again. Stopping only marks tasks; Sweep erases them once no ResumeDue
 * is in progress. The await_transform overloads rely on current_, which Run sets around each
 * resume.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace engine {

namespace {
RoutineTask& CurrentTask() { return *RoutineScheduler::Current(); }
}  // namespace

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds wait) {
    auto& task = CurrentTask();
    task.wait = RoutineTask::Wait::Seconds;
    task.resumeAt = Time::timeAsDouble() + static_cast<double>(wait.seconds);
    // A wait of 0 is over by the clock at once, so the frame number holds it back: begun in frame
    // 10, it resumes in frame 11 at the earliest.
    task.waitFrame = Time::frameCount();
    return {false};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitFrame) {
    auto& task = CurrentTask();
    task.wait = RoutineTask::Wait::Frame;
    task.waitFrame = Time::frameCount();
    return {false};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil wait) {
    // An empty predicate is not ready here, yet Due counts it as met, so the task goes on at the
    // next ResumeDue.
    if (wait.predicate && wait.predicate()) return {true};
    auto& task = CurrentTask();
    task.wait = RoutineTask::Wait::Until;
    task.predicate = std::move(wait.predicate);
    return {false};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(Routine&& child) {
    auto handle = child.Release();
    if (!handle) return {true};
    auto& task = CurrentTask();
    handle.promise().task = &task;
    // The task now owns the child's frame, still suspended at its start; Run's loop resumes it
    // once the caller has suspended.
    task.stack.push_back(handle);
    task.wait = RoutineTask::Wait::Child;
    return {false};
}

RoutineTask::~RoutineTask() {
    // Innermost first, because a child's frame may hold references into its caller's frame.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) it->destroy();
}

RoutineHandle RoutineScheduler::Start(Routine routine, const Component* owner) {
    auto handle = routine.Release();
    if (!handle) return {};
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId_++;
    task->owner = owner;
    handle.promise().task = task.get();
    task->stack.push_back(handle);
    RoutineTask& ref = *task;
    tasks_.push_back(std::move(task));
    Run(ref);
    // Copied before Sweep, which may destroy the task.
    RoutineHandle result{ref.id};
    if (ref.stack.empty() || ref.stopped) Sweep();
    else File(ref);
    return result;
}

void RoutineScheduler::Run(RoutineTask& task) {
    // A routine can call Start, so runs nest and the outer task has to be put back afterwards.
    RoutineTask* outer = current_;
    current_ = &task;
    task.running = true;
    // A trampoline: resume the innermost frame; when it ends, pop it and go on with its caller;
    // when it starts a child, go on with the child; when it waits, stop.
    while (!task.stack.empty() && !task.stopped) {
        auto frame = task.stack.back();
        task.wait = RoutineTask::Wait::None;
        frame.resume();
        if (frame.done()) {
            std::exception_ptr error = frame.promise().error;
            task.stack.pop_back();
            frame.destroy();
            // An exception ends the whole task: the awaiting routines are not resumed and cannot
            // catch it, and it goes to the caller of Start or ResumeDue.
            if (error) {
                task.stopped = true;
                task.running = false;
                ended_ = true;
                current_ = outer;
                std::rethrow_exception(error);
            }
            continue;
        }
        if (task.wait == RoutineTask::Wait::Child) continue;
        break;
    }
    task.running = false;
    if (task.stack.empty() || task.stopped) ended_ = true;
    current_ = outer;
}

void RoutineScheduler::File(RoutineTask& task) {
    if (task.wait == RoutineTask::Wait::Seconds) {
        timed_.push_back({task.resumeAt, &task});
        std::push_heap(timed_.begin(), timed_.end(), Later);
    } else {
        polled_.push_back(&task);
    }
}

bool RoutineScheduler::Due(const RoutineTask& task) const {
    switch (task.wait) {
        case RoutineTask::Wait::Seconds:
            return Time::frameCount() > task.waitFrame && Time::timeAsDouble() >= task.resumeAt - 1e-9;
        case RoutineTask::Wait::Frame:
            return Time::frameCount() > task.waitFrame;
        case RoutineTask::Wait::Until:
            return !task.predicate || task.predicate();
        case RoutineTask::Wait::None:
            return true;
        case RoutineTask::Wait::Child:
            return false;
    }
    return false;
}

void RoutineScheduler::ResumeDue() {
    // The tasks to look at: those polled every frame and those whose time has come.
    std::vector<RoutineTask*> due;
    due.swap(due_);
    due.clear();
    due.insert(due.end(), polled_.begin(), polled_.end());
    polled_.clear();
    const double now = Time::timeAsDouble();
    while (!timed_.empty() && now >= timed_.front().resumeAt - 1e-9) {
        std::pop_heap(timed_.begin(), timed_.end(), Later);
        due.push_back(timed_.back().task);
        timed_.pop_back();
    }
    // Ids grow with each start, so sorting merges both sources into start order: polled 1 and 4
    // with timed 2 run as 1, 2, 4.
    std::sort(due.begin(), due.end(), [](const RoutineTask* a, const RoutineTask* b) { return a->id < b->id; });

    // Routines started while resuming ran to their first wait already; they wait for next frame.
    // Finished or stopped tasks are swept only afterwards, so the tasks looked at stay put. When a
    // routine throws, those not yet looked at are put back for the next frame.
    size_t next = 0;
    resuming_ = true;
    struct Restore {
        RoutineScheduler& scheduler;
        std::vector<RoutineTask*>& due;
        size_t& next;
        // After a full pass next equals due.size() and nothing is refiled; after a throw next is
        // already past the thrower, so only later tasks are.
        ~Restore() {
            for (; next < due.size(); ++next) {
                RoutineTask& task = *due[next];
                if (!task.stopped && !task.stack.empty()) scheduler.File(task);
            }
            scheduler.resuming_ = false;
            scheduler.due_ = std::move(due);
        }
    };
    {
        Restore restore{*this, due, next};
        while (next < due.size()) {
            RoutineTask& task = *due[next++];
            if (task.stopped || task.stack.empty()) continue;
            if (Due(task)) Run(task);
            if (!task.stopped && !task.stack.empty()) File(task);
        }
    }
    // The block above has to close first: Restore clears resuming_, and Sweep returns early while
    // it is set.
    Sweep();
}

void RoutineScheduler::Sweep() {
    if (resuming_ || !ended_) return;
    ended_ = false;
    // A running task is still being resumed further up the call stack, so it stays; Run sets
    // ended_ again as it leaves, and a later sweep takes it.
    const auto gone = [](const RoutineTask* t) { return !t->running && (t->stopped || t->stack.empty()); };
    // The lists hold plain pointers, so they are cleaned before the tasks themselves are freed.
    std::erase_if(polled_, gone);
    if (std::erase_if(timed_, [&](const Timed& t) { return gone(t.task); }) > 0)
        std::make_heap(timed_.begin(), timed_.end(), Later);
    std::erase_if(tasks_, [&](const std::unique_ptr<RoutineTask>& t) { return gone(t.get()); });
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& task : tasks_) {
        if (task->id == handle.id) {
            task->stopped = true;
            ended_ = true;
        }
    }
    Sweep();
}

// A null owner stops the routines started without one.
void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& task : tasks_) {
        if (task->owner == owner) {
            task->stopped = true;
            ended_ = true;
        }
    }
    Sweep();
}

void RoutineScheduler::StopEverything() {
    for (auto& task : tasks_) task->stopped = true;
    ended_ = true;
    Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const auto& task : tasks_) {
        if (task->id == handle.id) return !task->stopped && !task->stack.empty();
    }
    return false;
}

size_t RoutineScheduler::Count() const {
    return std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->stopped && !t->stack.empty(); });
}

}  // namespace engine
