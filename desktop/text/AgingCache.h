#pragma once
// A cache whose entries remember the frame they were last used in. Entries unused for a while
// are evicted, and the least recently used ones go first while the cache is over its byte
// budget; an entry used in the current frame is never evicted, so whatever a frame draws stays
// valid until the frame is over. The owner releases what an entry holds in the eviction callback.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace desktop {

template <class Key, class Value, class Hash = std::hash<Key>>
class AgingCache {
public:
    // The entry for key, marked as used in `frame`; null when absent.
    Value* Find(const Key& key, int64_t frame) {
        auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        it->second.lastUsed = frame;
        return &it->second.value;
    }

    // Adds or replaces the entry (a replaced value is handed to onReplace first).
    template <class F>
    Value& Insert(Key key, Value value, size_t bytes, int64_t frame, F&& onReplace) {
        auto it = entries_.find(key);
        if (it != entries_.end()) {
            onReplace(it->second.value);
            bytes_ -= it->second.bytes;
            entries_.erase(it);
        }
        bytes_ += bytes;
        return entries_.emplace(std::move(key), Entry{std::move(value), bytes, frame}).first->second.value;
    }

    // Drops entries last used more than maxAge frames before `frame`, then, oldest first, entries
    // not used in `frame` while the total is above maxBytes.
    template <class F>
    void Evict(int64_t frame, int64_t maxAge, size_t maxBytes, F&& onEvict) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (frame - it->second.lastUsed > maxAge) {
                it = Remove(it, onEvict);
            } else {
                ++it;
            }
        }
        if (bytes_ <= maxBytes) return;
        std::vector<std::pair<int64_t, const Key*>> byAge;
        for (const auto& [key, entry] : entries_) {
            if (entry.lastUsed < frame) byAge.emplace_back(entry.lastUsed, &key);
        }
        std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Key> doomed;
        size_t total = bytes_;
        for (const auto& [age, key] : byAge) {
            if (total <= maxBytes) break;
            total -= entries_.find(*key)->second.bytes;
            doomed.push_back(*key);
        }
        for (const Key& key : doomed) Remove(entries_.find(key), onEvict);
    }

    template <class F>
    void Clear(F&& onEvict) {
        for (auto& [key, entry] : entries_) onEvict(entry.value);
        entries_.clear();
        bytes_ = 0;
    }

    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }

private:
    struct Entry {
        Value value;
        size_t bytes = 0;
        int64_t lastUsed = 0;
    };
    using Map = std::unordered_map<Key, Entry, Hash>;

    template <class F>
    typename Map::iterator Remove(typename Map::iterator it, F& onEvict) {
        onEvict(it->second.value);
        bytes_ -= it->second.bytes;
        return entries_.erase(it);
    }

    Map entries_;
    size_t bytes_ = 0;
};

}  // namespace desktop
