// Fuzz target for the save reader: any bytes go through the object-graph reader, the player
// record mapping and the JSON view. Refusals are the expected outcome for most inputs; a crash,
// a sanitizer report, a hang or an exception of another kind is a finding.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/nrbf/Json.h"
#include "engine/nrbf/Reader.h"
#include "game/data/UserDataGraph.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const engine::nrbf::Document graph = engine::nrbf::Read(std::span<const uint8_t>(data, size));
        engine::nrbf::ToJson(graph, graph.rootId);
        UserDataGraph::FromGraph(graph);
    } catch (const engine::nrbf::NrbfError&) {
    } catch (const UserDataFormatError&) {
    }
    return 0;
}
