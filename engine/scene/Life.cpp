#include "engine/scene/Life.h"

namespace engine {

std::vector<uint32_t>& Life::Storage() {
    // Never freed: objects that outlive main's end (statics) still end their lives here.
    static auto* storage = new std::vector<uint32_t>{kRetired};
    return *storage;
}

std::vector<uint32_t>& Life::FreeSlots() {
    static auto* free = new std::vector<uint32_t>;
    return *free;
}

Life Life::Begin() {
    std::vector<uint32_t>& storage = Storage();
    std::vector<uint32_t>& free = FreeSlots();
    uint32_t slot;
    if (!free.empty()) {
        // The most recently freed slot: its line of the table is likely still cached.
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<uint32_t>(storage.size());
        storage.push_back(1);
        table_ = storage.data();
    }
    return {slot, storage[slot]};
}

void Life::End(Life life) {
    if (life.expired()) return;
    std::vector<uint32_t>& storage = Storage();
    const uint32_t next = life.generation_ + 1;
    storage[life.slot_] = next;
    if (next != kRetired) FreeSlots().push_back(life.slot_);
}

}  // namespace engine
