/*
 * Keeps the registered component types in two tables, name to entry and type to name, so a lookup
 * by type goes through the name.
 */
#include "engine/content/ComponentRegistry.h"

namespace engine {
namespace {

struct Tables {
    std::unordered_map<std::string, ComponentRegistry::Entry> byName;
    std::unordered_map<std::type_index, std::string> nameOf;
};

Tables& Registry() {
    // Built on first use, so registration may run during static initialisation.
    static Tables tables;
    return tables;
}

}  // namespace

void ComponentRegistry::Add(std::type_index type, Entry entry) {
    auto& tables = Registry();
    ++generation_;
    // Must come before the entry, name included, is moved away.
    tables.nameOf.insert_or_assign(type, entry.name);
    tables.byName.insert_or_assign(entry.name, std::move(entry));
}

const ComponentRegistry::Entry* ComponentRegistry::FindByName(const std::string& name) {
    auto& tables = Registry();
    auto it = tables.byName.find(name);
    // Later insertions do not move the entry, but registering the name again overwrites it.
    return it == tables.byName.end() ? nullptr : &it->second;
}

const ComponentRegistry::Entry* ComponentRegistry::FindByType(const std::type_info& type) {
    auto& tables = Registry();
    auto it = tables.nameOf.find(std::type_index(type));
    return it == tables.nameOf.end() ? nullptr : FindByName(it->second);
}

}  // namespace engine
