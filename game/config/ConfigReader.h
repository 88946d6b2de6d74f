#pragma once
// Looks up one config row by record type and ID. Row n of the table whose record type is R is the
// text resource "Configs/R/Rn" (n in decimal). Every lookup parses the row afresh and returns a
// new record; the text itself is read from disk once per run by engine::Resources.
//
// A record type declares its table name and its fields:
//   struct ConfCropData {
//       static constexpr std::string_view TypeName = "ConfCropData";
//       int32_t ID = 0; ...
//       template <class V> void Fields(V& v) { v("ID", ID); ... }
//   };
#include <cstdint>
#include <string>

#include "engine/app/Resources.h"
#include "game/config/ConfigError.h"
#include "game/config/ConfigRowReader.h"

template <class T>
std::string ConfigRowPath(int32_t ID) {
    const std::string type(T::TypeName);
    return "Configs/" + type + "/" + type + std::to_string(ID);
}

// The record held by a row's text; path names the row in error messages.
template <class T>
T ParseConfigRow(const std::string& path, const std::string& text) {
    ConfigRowReader reader(path, text);
    T row{};
    row.Fields(reader);
    return row;
}

// Throws ConfigError when the row is missing or malformed.
template <class T>
T ReadConfigRow(int32_t ID) {
    const std::string path = ConfigRowPath<T>(ID);
    const std::string* text = nullptr;
    try {
        text = &engine::Resources::LoadText(path);
    } catch (const engine::ResourceError& error) {
        throw ConfigError("config row \"" + path + "\" could not be read: " + error.what());
    }
    return ParseConfigRow<T>(path, *text);
}
