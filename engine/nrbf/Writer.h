#pragma once
// An exact MS-NRBF writer: lays a document out the way the common .NET binary formatter does.
//
// The root gets id 1; libraries and objects draw ids from one counter, a library just before the
// first record that needs it, an object when it is first referenced. Objects are written first in,
// first out after the root; strings are written inline at their first reference, structs
// (ClassObject::valueType) inline at every reference with a negative id. The second and later
// objects of an already described class are written as ClassWithId; runs of nulls in arrays are
// merged (one: ObjectNull, 2 to 255: ObjectNullMultiple256, more: ObjectNullMultiple).
#include <cstdint>
#include <vector>

#include "engine/nrbf/Document.h"

namespace engine::nrbf {

class Writer {
public:
    // Throws NrbfError when the document is inconsistent: a reference to a missing object or
    // library, a value that does not fit its declared type, a member count that does not match.
    std::vector<uint8_t> Write(const Document& document) const;
    // The same, appending to a buffer the caller keeps (saves reuse one).
    void WriteTo(const Document& document, std::vector<uint8_t>& out) const;
};

}  // namespace engine::nrbf
