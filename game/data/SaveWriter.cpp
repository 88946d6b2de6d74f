/*
 * Hands player records to one background thread that serializes, enciphers and writes them, so
 * Submit does not wait for the disk. Only the newest waiting record is kept, and the counters
 * submitted_ and written_ let Flush tell when everything handed in is settled. mutex_ guards this
 * shared state but is released during the write. A failure reaches the caller as text from the
 * next Submit or as an exception from Flush.
 */
#include "game/data/SaveWriter.h"

#include "game/core/DebugTool.h"
#include "game/data/FileIOHelper.h"
#include "game/data/UserDataGraph.h"

SaveWriter::SaveWriter(std::string filePath) : filePath_(std::move(filePath)), thread_([this] { Run(); }) {}

SaveWriter::~SaveWriter() {
    try {
        Flush();
    } catch (const std::exception& e) {
        DebugTool::LogError(DebugType::UserData, std::string("the last save failed: ") + e.what());
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::optional<std::string> SaveWriter::Submit(UserData record) {
    std::optional<std::string> failure;
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(record);
        ++submitted_;
        failure.swap(unreported_);
    }
    wake_.notify_one();
    return failure;
}

void SaveWriter::Flush() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return written_ == submitted_; });
    if (failure_) {
        unreported_.reset();  // the caller hears of it now
        std::rethrow_exception(std::exchange(failure_, nullptr));
    }
}

uint64_t SaveWriter::submitted() const {
    std::lock_guard lock(mutex_);
    return submitted_;
}

uint64_t SaveWriter::written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

void SaveWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        // Reached only when stopping, and a record still pending then is written first.
        if (!pending_) return;
        UserData record = std::move(*pending_);
        pending_.reset();
        // If submissions 4, 5 and 6 arrive during one write, only 6 is left pending; the next
        // round takes upTo = 6 and written_ goes from 3 to 6.
        const uint64_t upTo = submitted_;
        lock.unlock();
        std::exception_ptr failure;
        std::string message;
        try {
            Tovrel::GameEngine::Libs::DataStore::FileIOHelper::Instance().SaveFile(filePath_,
                                                                                   UserDataGraph::ToGraph(record));
        } catch (const std::exception& e) {
            failure = std::current_exception();
            message = e.what();
        }
        lock.lock();
        // A later successful write clears failure_ but leaves unreported_, so the next Submit
        // still tells of the earlier failure.
        failure_ = failure;
        if (failure) unreported_ = "cannot save: " + message;
        written_ = upTo;
        done_.notify_all();
    }
}
