/*
 * Finds the JSON members that component fields are read from, resolves object references, spells
 * out error paths and converts colours. JsonReadVisitor looks members up by name or, given a
 * FieldOrder, records those lookups or replays an earlier recording. Unused() must come after the
 * last field: it completes a recording and marks it Ready. The first departure from a recorded
 * order ends replay for that entry for good.
 */
#include "engine/content/FieldJson.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine {

GameObject* RefResolver::Resolve(const Json& value, const FieldPath& where) const {
    if (value.is_null()) return nullptr;
    if (value.is_string()) {
        auto it = byLocalId.find(value.get<std::string>());
        if (it == byLocalId.end())
            throw ContentError(where.str() + ": no object with id \"" + value.get<std::string>() + "\"");
        return it->second;
    }
    if (value.is_number_unsigned() || value.is_number_integer()) {
        const auto id = value.get<uint64_t>();
        // The copies are tried first, so a reference inside a copied hierarchy leads to the copy
        // and not to the original.
        if (auto it = remap.find(id); it != remap.end()) return it->second;
        // A reference out of a copied hierarchy keeps pointing at the original.
        return world ? world->FindByInstanceId(id) : nullptr;
    }
    throw ContentError(where.str() + ": an object reference is an id string or null");
}

std::string FieldPath::str() const {
    if (text_) return *text_;
    // Builds from the root outwards: "Coin", then "Coin.count", then "Coin.count[2]". Only the
    // root has text, so each other part has a parent.
    std::string text = parent_->str();
    if (member_) return text + "." + member_;
    return text + "[" + std::to_string(index_) + "]";
}

void ThrowFieldType(const FieldPath& where, const char* expected) {
    throw ContentError(where.str() + ": expected " + expected);
}

JsonReadVisitor::JsonReadVisitor(const Json& in, const RefResolver& refs, const std::string& where, FieldOrder* order)
    : in_(in), refs_(refs), where_(where), order_(order) {
    // Without an order, or with an Unreliable one, neither flag is set and each field is looked up
    // by name.
    if (!order_) return;
    if (order_->state == FieldOrder::State::Ready) {
        replaying_ = true;
    } else if (order_->state == FieldOrder::State::Empty) {
        recording_ = true;
        order_->steps.clear();  // what a copy that failed half way wrote down
    }
}

const Json* JsonReadVisitor::Next(const char* name) {
    if (replaying_) {
        const auto& steps = order_->steps;
        // The same literal often has the same address, which spares the string comparison.
        if (next_ < steps.size() && (steps[next_].name == name || std::strcmp(steps[next_].name, name) == 0))
            return steps[next_++].member;
        // Falls through to look up this name in the ordinary way, as the later ones will be.
        EndReplay();
    }
    visited_.push_back(name);
    const auto it = in_.find(name);
    const Json* member = it == in_.end() ? nullptr : &*it;
    if (member) found_.push_back(member);
    // Absent members are recorded too, so a replay meets the same sequence of names. KeepField
    // fills in the empty parts afterwards.
    if (recording_) order_->steps.push_back({name, member, nullptr, nullptr, nullptr});
    return member;
}

void JsonReadVisitor::EndReplay() {
    replaying_ = false;
    order_->state = FieldOrder::State::Unreliable;
    // Puts back what the replayed steps would have noted, or Unused() would report their members
    // as unread.
    for (size_t i = 0; i < next_; ++i) {
        visited_.push_back(order_->steps[i].name);
        if (order_->steps[i].member) found_.push_back(order_->steps[i].member);
    }
}

std::vector<std::string> JsonReadVisitor::Unused() {
    if (replaying_) {
        if (next_ == order_->steps.size()) return order_->unused;
        EndReplay();  // the visitor asked for fewer fields than the first time
    }
    std::vector<std::string> unused;
    if (in_.is_object()) {
        // Usually every member was read: then the members found are as many as there are, apart
        // from "type", and the names need no comparing.
        std::vector<const Json*> found = found_;
        std::sort(found.begin(), found.end());
        // A member asked for twice must count once, or it could hide an unread one.
        found.erase(std::unique(found.begin(), found.end()), found.end());
        const auto type = in_.find("type");
        if (type != in_.end()) std::erase(found, &*type);
        // With "type" and three others, three found plus one makes four, the object's size, and
        // the names are skipped; two found would have them compared.
        if (found.size() + (type != in_.end() ? 1 : 0) != in_.size()) {
            for (const auto& item : in_.items()) {
                const std::string& key = item.key();
                if (key == "type") continue;
                const bool used =
                    std::any_of(visited_.begin(), visited_.end(), [&](const char* name) { return key == name; });
                if (!used) unused.push_back(key);
            }
        }
    }
    if (recording_) {
        order_->unused = unused;
        order_->state = FieldOrder::State::Ready;
        recording_ = false;
    }
    return unused;
}

std::string ColorToHex(const Color& c) {
    // Clamps to 0..1 and rounds to nearest: 0.5 becomes 128, written as 80.
    auto byte = [](float v) { return static_cast<int>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); };
    // Room for '#', eight digits and the terminator.
    char text[10];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return text;
}

Color ColorFromJson(const Json& value, const FieldPath& where) {
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        for (const auto& v : value)
            if (!v.is_number()) ThrowFieldType(where, "a colour");
        // List values are taken as they are, with 1 as full strength: neither clamped nor divided
        // by 255.
        return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                value.size() == 4 ? value[3].get<float>() : 1.0f};
    }
    if (!value.is_string()) ThrowFieldType(where, "a colour (\"#rrggbb\" or [r, g, b, a])");
    const std::string hex = value.get<std::string>();
    // With the length and digits checked here, the stoi below has two hex digits to read each
    // time.
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#' ||
        hex.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        ThrowFieldType(where, "a colour (\"#rrggbb\" or \"#rrggbbaa\")");
    // Pairs start at 1, 3, 5 and 7, after the '#': "ff" gives 1 and "80" about 0.502.
    auto part = [&](size_t at) { return static_cast<float>(std::stoi(hex.substr(at, 2), nullptr, 16)) / 255.0f; };
    return {part(1), part(3), part(5), hex.size() == 9 ? part(7) : 1.0f};
}

}  // namespace engine
