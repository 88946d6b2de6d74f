/*
 * Holds ordinary lines in one string until size, age or an explicit flush sends them out together.
 * One mutex covers both the buffer and the output call, which keeps the order across threads and
 * means the output function must not log into the same batch.
 */
#include "engine/app/LogBatch.h"

#include <utility>

namespace engine {

LogBatch::LogBatch(Output output, Now now) : output_(std::move(output)), now_(std::move(now)) {
    pending_.reserve(kCapacity);
}

void LogBatch::Add(std::string_view line, bool urgent) {
    std::lock_guard lock(mutex_);
    const size_t size = line.size() + 1;
    if (urgent || !batching_ || size > kCapacity) {
        FlushLocked();
        std::string whole;
        whole.reserve(size);
        whole.append(line).push_back('\n');
        output_(whole);
        return;
    }
    // With 8000 bytes held, a 300-byte line needs 301 and would reach 8301, so the held lines go
    // first.
    if (pending_.size() + size > kCapacity) FlushLocked();
    const Clock::time_point now = now_();
    if (pending_.empty()) oldest_ = now;
    pending_.append(line).push_back('\n');
    if (now - oldest_ >= kMaxWait) FlushLocked();
}

void LogBatch::FlushIfStale() {
    std::lock_guard lock(mutex_);
    if (!pending_.empty() && now_() - oldest_ >= kMaxWait) FlushLocked();
}

void LogBatch::Flush() {
    std::lock_guard lock(mutex_);
    FlushLocked();
}

void LogBatch::StopBatching() {
    std::lock_guard lock(mutex_);
    FlushLocked();
    batching_ = false;
}

// The caller must hold mutex_; taking it here again would deadlock.
void LogBatch::FlushLocked() {
    if (pending_.empty()) return;
    output_(pending_);
    pending_.clear();
}

}  // namespace engine
