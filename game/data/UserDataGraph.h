#pragma once
// The player record as the save file's object graph, and back.
//
// Written: the record as class "UserData" of the game's library with its fields as members, in
// declaration order; int lists as System.Collections.Generic.List`1 objects (`_items`, `_size`,
// `_version`) over an int array; `_coinData` as such a list over an AreaCoinData array; absent
// lists as null.
// Read: members are matched by name, whatever the library and type names say, so saves of other
// writers of the same record load too. A missing member keeps the type's zero value (a missing
// list stays absent); unknown members are ignored; a member of the wrong kind, a list whose
// `_size` does not fit its items, or a top object with none of the record's members makes the
// graph "not a player record".
#include <stdexcept>
#include <string>

#include "engine/nrbf/Document.h"
#include "game/data/UserData.h"

class UserDataFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace UserDataGraph {

// The library name written into the save file.
extern const std::string LibraryName;

engine::nrbf::Document ToGraph(const UserData& data);
// Throws UserDataFormatError naming the member that does not fit.
UserData FromGraph(const engine::nrbf::Document& graph);

}  // namespace UserDataGraph
