#pragma once
// A tolerant, bounded MS-NRBF reader.
//
// Accepts every record a binary-formatter writer emits, in any legal order: metadata reuse
// (ClassWithId), member references in either direction, shared objects, null runs, untyped class
// records, nested (struct) records, BinaryArray of any shape and the single-array shortcuts.
// Refuses with NrbfError, naming the offset: truncation, lengths or counts larger than what is
// left of the input, undefined or duplicate ids, references to an object of the wrong kind,
// nesting deeper than the limit, more values than the limit, bad varints or UTF-8, and bytes
// after MessageEnd. It never recurses without bound and allocates at most in proportion to the
// input plus the value limit.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/nrbf/Document.h"

namespace engine::nrbf {

struct ReaderLimits {
    int maxDepth = MaxNesting;                     // records nested inside records
    std::size_t maxValues = std::size_t{1} << 18;  // members and array slots over the whole stream
};

Document Read(std::span<const uint8_t> bytes, const ReaderLimits& limits = {});

}  // namespace engine::nrbf
