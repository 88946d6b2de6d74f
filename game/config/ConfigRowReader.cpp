/*
 * Parses one row's text into a JSON object, then fills a record member by member as the record's
 * Fields calls the overload matching each field's type. An absent member leaves its field zero or
 * empty, while a present one of the wrong type throws ConfigError. Integers, single or in arrays,
 * all pass through ToInt32, which rejects rather than truncates.
 */
#include "game/config/ConfigRowReader.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "game/config/ConfigError.h"

using nlohmann::json;

ConfigRowReader::ConfigRowReader(std::string path, const std::string& text) : path_(std::move(path)) {
    try {
        document_ = std::make_unique<json>(json::parse(text));
    } catch (const json::exception& error) {  // a syntax error, or a number beyond a double
        throw ConfigError("config row \"" + path_ + "\" is not valid JSON: " + error.what());
    }
    // Valid JSON may still be an array or a bare value, which has no members to look up.
    if (!document_->is_object()) {
        throw ConfigError("config row \"" + path_ + "\" must be a JSON object, found " + document_->type_name());
    }
}

ConfigRowReader::~ConfigRowReader() = default;

void ConfigRowReader::operator()(std::string_view name, int32_t& field) const {
    field = 0;
    const json* value = Find(name);
    if (value == nullptr) return;
    field = ToInt32(*value, std::string(name));
}

void ConfigRowReader::operator()(std::string_view name, std::string& field) const {
    field.clear();
    const json* value = Find(name);
    if (value == nullptr) return;
    // An explicit null counts as present, so it fails here instead of reading as empty.
    if (!value->is_string()) Fail(std::string(name), std::string("must be a string, found ") + value->type_name());
    field = value->get<std::string>();
}

void ConfigRowReader::operator()(std::string_view name, std::vector<int32_t>& field) const {
    field.clear();
    const json* value = Find(name);
    if (value == nullptr) return;
    if (!value->is_array())
        Fail(std::string(name), std::string("must be an array of integers, found ") + value->type_name());
    field.reserve(value->size());
    for (size_t i = 0; i < value->size(); ++i) {
        // The index goes into the name, so a bad third entry of CoinCost is reported as
        // "CoinCost[2]".
        field.push_back(ToInt32((*value)[i], std::string(name) + "[" + std::to_string(i) + "]"));
    }
}

// The result points into document_ and is valid only as long as the reader.
const json* ConfigRowReader::Find(std::string_view name) const {
    const auto it = document_->find(name);
    if (it == document_->end()) return nullptr;
    return &*it;
}

int32_t ConfigRowReader::ToInt32(const json& value, const std::string& member) const {
    // Must come before the signed test, which also accepts unsigned values: 18446744073709551615
    // read as int64 would turn into -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            Fail(member, "= " + value.dump() + " is outside the int32 range");
        }
        return static_cast<int32_t>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
            Fail(member, "= " + value.dump() + " is outside the int32 range");
        }
        return static_cast<int32_t>(number);
    }
    // A number written 3.0 is stored as floating point and is refused too, despite its whole
    // value.
    Fail(member, std::string("must be an integer, found ") +
                     (value.is_number() ? "the fraction " + value.dump() : value.type_name()));
}

// Always throws, so callers carry on after it only with a valid value.
void ConfigRowReader::Fail(const std::string& member, const std::string& problem) const {
    throw ConfigError("config row \"" + path_ + "\": member \"" + member + "\" " + problem);
}
