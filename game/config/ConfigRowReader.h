#pragma once
// Fills a config record from one row's JSON text through the record's field visitor:
//   template <class V> void Fields(V& v) { v("ID", ID); v("Value", Value); }
// Members are matched by field name. A missing member leaves the field at its empty value
// (0, "", no entries); a member of the wrong JSON type, a number outside the int32 range, a
// document that is not an object or text that is not JSON throw ConfigError naming the
// resource and the member. Members the record does not declare are ignored.
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/CommentAttribute.h"

class ConfigRowReader {
public:
    // Parses text; path is the resource path, used in error messages.
    ConfigRowReader(std::string path, const std::string& text);
    ~ConfigRowReader();
    ConfigRowReader(const ConfigRowReader&) = delete;
    ConfigRowReader& operator=(const ConfigRowReader&) = delete;

    void operator()(std::string_view name, int32_t& field) const;
    void operator()(std::string_view name, std::string& field) const;
    void operator()(std::string_view name, std::vector<int32_t>& field) const;
    // An editor comment changes nothing about how a field is read.
    template <class Field>
    void operator()(std::string_view name, Field& field, const CommentAttribute&) const {
        (*this)(name, field);
    }

private:
    const nlohmann::json* Find(std::string_view name) const;
    int32_t ToInt32(const nlohmann::json& value, const std::string& member) const;
    [[noreturn]] void Fail(const std::string& member, const std::string& problem) const;

    std::string path_;
    std::unique_ptr<nlohmann::json> document_;
};
