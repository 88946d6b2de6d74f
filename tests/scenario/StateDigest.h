#pragma once
// A compact, committed record of a world's state: one line per object (its place in the tree, a
// hash of all its fields, and a short hash per field), so that a changed run names the first
// object and field that differ, not just "the hash changed".
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace scenario_test {

struct ObjectDigest {
    std::string path;                 // Name#n/Child#m: names with their index among same-named siblings
    std::vector<std::string> fields;  // "position", "Npc_Employee.speed", ... in dump order
    std::vector<std::string> values;  // each field's value as JSON text
};

inline uint64_t Fnv1a(const std::string& text, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

inline std::string Hex(uint64_t value, int digits) {
    static const char* kDigits = "0123456789abcdef";
    std::string text(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = kDigits[value & 15];
    return text;
}

// Adds the object at `path` and then its children, each named by its name and its index among
// the siblings of the same name.
inline void Flatten(const nlohmann::json& object, const std::string& path, std::vector<ObjectDigest>& out) {
    ObjectDigest d;
    d.path = path;
    for (const auto& [key, value] : object.items()) {
        if (key == "children") continue;
        if (key == "components") {
            for (const auto& component : value) {
                const std::string type = component.value("type", std::string("?"));
                for (const auto& [field, v] : component.items()) {
                    if (field == "type") continue;
                    d.fields.push_back(type + "." + field);
                    d.values.push_back(v.dump());
                }
            }
            continue;
        }
        d.fields.push_back(key);
        d.values.push_back(value.dump());
    }
    out.push_back(std::move(d));
    if (auto it = object.find("children"); it != object.end()) {
        std::map<std::string, int> names;
        for (const auto& child : *it) {
            const std::string name = child.value("name", std::string());
            Flatten(child, path + "/" + name + "#" + std::to_string(names[name]++), out);
        }
    }
}

// Every object of a dump (DumpWorld), parents before their children.
inline std::vector<ObjectDigest> Digest(const nlohmann::json& dump) {
    std::vector<ObjectDigest> out;
    std::map<std::string, int> names;
    for (const auto& object : dump.at("objects")) {
        const std::string name = object.value("name", std::string());
        Flatten(object, name + "#" + std::to_string(names[name]++), out);
    }
    return out;
}

// One line per object: path, 16-digit hash of the object, 4-digit hash of its field names, and a
// 4-digit hash per field value.
inline std::string Line(const ObjectDigest& d) {
    uint64_t whole = Fnv1a(d.path);
    std::string names;
    for (size_t i = 0; i < d.fields.size(); ++i) {
        names += d.fields[i] + ";";
        whole = Fnv1a(d.fields[i] + "=" + d.values[i], whole);
    }
    // Names may hold spaces; a tab parts the path from the hashes.
    std::string line = d.path + "\t" + Hex(whole, 16) + " " + Hex(Fnv1a(names), 4);
    for (const auto& value : d.values) line += " " + Hex(Fnv1a(value), 4);
    return line;
}

}  // namespace scenario_test
