#pragma once
// A readable JSON view of an NRBF object graph, for tools and tests: a class becomes an object of
// its members, an array an array, a string a string, a primitive a number, boolean or (Char,
// Decimal) a string. A list object (members `_items` and `_size`) becomes the array of its first
// `_size` items. An object met again on its own path (a cycle) becomes {"$ref": id}; a shared
// object is shown in full at each place until the view has grown past a size budget, after which
// repeats are shown as {"$ref": id} too, so the view stays bounded.
#include <nlohmann/json.hpp>

#include "engine/nrbf/Document.h"

namespace engine::nrbf {

struct JsonOptions {
    bool collapseLists = true;
    std::size_t budget = std::size_t{1} << 16;  // JSON nodes before repeats are shortened
};

// Throws NrbfError for a list whose `_size` is negative or larger than its `_items`.
nlohmann::json ToJson(const Document& document, ObjectId id, const JsonOptions& options = {});
nlohmann::json ToJson(const Document& document, const Value& value, const JsonOptions& options = {});

}  // namespace engine::nrbf
