// Malformed and hostile streams: the reader refuses each with NrbfError and never crashes, hangs
// or allocates without bound.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "RecordSamples.h"
#include "TestBytes.h"
#include "engine/nrbf/Json.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "game/data/UserDataGraph.h"

namespace {

using namespace persistence_test;
namespace nrbf = engine::nrbf;

// A class "C" of library "L" with an int member and an int-array member, then the array.
Bytes Small(const Bytes& header, const Bytes& library, const Bytes& classRecord, const Bytes& array, const Bytes& end) {
    // The pieces are passed separately so that a case can replace one of them and leave the rest
    // valid.
    return Cat({header, library, classRecord, array, end});
}
// Library id 2 is the default that ClassRecord refers to.
const Bytes kLibrary = Cat({B({0x0C}), I32(2), Str("L")});
// The first two type bytes declare a primitive and a primitive array, and the next two say that
// both are Int32. The values follow: 5 for the first member, then a reference to the array's id.
// The parameters let a case break the ids, types or library one at a time.
Bytes ClassRecord(int32_t id, int32_t arrayRef, const Bytes& types = B({0x00, 0x07, 0x08, 0x08}), int32_t library = 2) {
    return Cat({B({0x05}), I32(id), Str("C"), I32(2), Str("a"), Str("b"), types, I32(library), I32(5), B({0x09}),
                I32(arrayRef)});
}
// The length is written as given and not derived from the values, so a case can declare more
// elements than it supplies.
Bytes IntArray(int32_t id, int32_t length, const Bytes& values) {
    return Cat({B({0x0F}), I32(id), I32(length), B({0x08}), values});
}
// Its id 3 is what ClassRecord(1, 3) points to.
const Bytes kArray = IntArray(3, 2, Cat({I32(1), I32(2)}));
const Bytes kEnd = B({0x0B});

Bytes ValidSmall() { return Small(Header(1), kLibrary, ClassRecord(1, 3), kArray, kEnd); }

// A class whose single Object member holds a struct, `depth` structs deep.
Bytes Nested(int depth) {
    // The root has id 1 and the structs take -2, -3 and so on, so ids never collide. Depth 2 gives
    // the root, structs -2 and -3, and a null in the innermost member.
    Bytes stream = Cat({Header(1), B({0x04}), I32(1), Str("N"), I32(1), Str("n"), B({0x02})});
    for (int i = 0; i < depth; ++i)
        stream = Cat({stream, B({0x04}), I32(-(i + 2)), Str("N"), I32(1), Str("n"), B({0x02})});
    return Cat({stream, B({0x0A, 0x0B})});
}

// An object array of `length` slots, all filled by one run of nulls.
Bytes NullArray(int32_t length) {
    // The stream keeps the same few bytes for any length, so comparing the length with the
    // remaining input cannot bound it; the reader needs a separate limit on values.
    return Cat({Header(1), B({0x10}), I32(1), I32(length), B({0x0E}), I32(length), kEnd});
}

Bytes RecordStream() { return nrbf::Writer().Write(UserDataGraph::ToGraph(SampleRecord())); }

// If a base stream were itself invalid, the refusals below would prove nothing. Accepting exactly
// MaxNesting here, and refusing one more below, fixes the limit from both sides.
TEST(NrbfHostile, TheBaseStreamsAreValid) {
    EXPECT_NO_THROW(nrbf::Read(ValidSmall()));
    EXPECT_NO_THROW(nrbf::Read(Nested(nrbf::MaxNesting)));
    EXPECT_NO_THROW(nrbf::Read(NullArray(1000)));
    EXPECT_NO_THROW(UserDataGraph::FromGraph(nrbf::Read(RecordStream())));
}

// Each case also names a fragment of the expected message, so a stream refused for some unrelated
// reason does not pass.
TEST(NrbfHostile, RefusesMalformedStreamsNamingTheFault) {
    struct Case {
        const char* name;
        Bytes stream;
        const char* reason;
    };
    // A valid record under the id the class refers to, so the reference resolves and only the kind
    // of object is wrong.
    const Bytes stringObject = Cat({B({0x06}), I32(3), Str("x")});
    // Also resolves under id 3, but its elements are Int64 where the class declares Int32.
    const Bytes int64Array = Cat({B({0x0F}), I32(3), I32(1), B({0x09}), I64(1)});
    // Each byte of the prefix carries seven bits, so the fifth starts at bit 28. Its 0x0F sets bit
    // 31 as well, which makes the length too large for a signed 32-bit number.
    const Bytes badVarint = Cat({B({0x0C}), I32(2), B({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}), B({'L'})});
    // The length 2 is right, so only the encoding is at fault: 0xC3 must be followed by a
    // continuation byte, and 0x28 is not one.
    const Bytes badUtf8 = Cat({B({0x0C}), I32(2), B({0x02, 0xC3, 0x28})});
    // The two dimensions of 65536 multiply to 2^32, which would wrap to zero in 32 bits and slip
    // under a limit checked too late. In the empty-run case the second run would fill both slots,
    // so it is the zero count alone that has to be refused.
    const Case cases[] = {
        {"empty input", {}, "no serialization header"},
        {"not a header", kLibrary, "no serialization header"},
        {"other format version", Cat({B({0x00}), I32(1), I32(-1), I32(2), I32(0)}), "format version"},
        {"no MessageEnd", Small(Header(1), kLibrary, ClassRecord(1, 3), kArray, {}), "without MessageEnd"},
        {"a byte after MessageEnd", Cat({ValidSmall(), B({0x00})}), "after MessageEnd"},
        {"library name longer than the input", Cat({Header(1), B({0x0C}), I32(2), B({0x7F}), Str("L"), kEnd}),
         "larger than what remains"},
        {"array longer than the input",
         Small(Header(1), kLibrary, ClassRecord(1, 3), IntArray(3, 0x7FFFFFFF, I32(1)), kEnd),
         "larger than what remains"},
        {"negative array length", Small(Header(1), kLibrary, ClassRecord(1, 3), IntArray(3, -1, {}), kEnd), "negative"},
        {"member count larger than the input", Cat({Header(1), B({0x05}), I32(1), Str("C"), I32(0x10000000), kEnd}),
         "larger than what remains"},
        {"reference to an undefined id", Small(Header(1), kLibrary, ClassRecord(1, 99), kArray, kEnd),
         "undefined object id 99"},
        {"undefined root", Small(Header(7), kLibrary, ClassRecord(1, 3), kArray, kEnd), "root object 7"},
        {"duplicate object id", Small(Header(1), kLibrary, ClassRecord(1, 1), IntArray(1, 1, I32(1)), kEnd),
         "duplicate object id 1"},
        {"duplicate library id", Small(Header(1), Cat({kLibrary, kLibrary}), ClassRecord(1, 3), kArray, kEnd),
         "duplicate library id"},
        {"undefined library",
         Small(Header(1), kLibrary, ClassRecord(1, 3, B({0x00, 0x07, 0x08, 0x08}), 8), kArray, kEnd),
         "undefined library id 8"},
        {"metadata of an unknown object", Cat({Header(1), B({0x01}), I32(1), I32(6), kEnd}), "ClassWithId"},
        {"object id 0", Small(Header(1), kLibrary, ClassRecord(1, 0), IntArray(0, 1, I32(1)), kEnd), "object id 0"},
        {"string where an int array is declared", Small(Header(1), kLibrary, ClassRecord(1, 3), stringObject, kEnd),
         "declared kind"},
        {"long array where an int array is declared", Small(Header(1), kLibrary, ClassRecord(1, 3), int64Array, kEnd),
         "declared kind"},
        {"member of primitive type Null",
         Small(Header(1), kLibrary, ClassRecord(1, 3, B({0x00, 0x07, 0x11, 0x08})), kArray, kEnd), "primitive type"},
        {"member of binary type 9",
         Small(Header(1), kLibrary, ClassRecord(1, 3, B({0x09, 0x07, 0x08, 0x08})), kArray, kEnd), "member type 9"},
        {"bad varint", Cat({Header(1), badVarint, kEnd}), "length prefix"},
        {"invalid UTF-8", Cat({Header(1), badUtf8, kEnd}), "UTF-8"},
        {"structs nested too deep", Nested(nrbf::MaxNesting + 1), "nested deeper"},
        {"array slots beyond the limit",
         Cat({Header(1), B({0x07}), I32(1), B({0x02}), I32(2), I32(65536), I32(65536), B({0x02}), kEnd}), "limit"},
        {"nulls beyond the value limit", NullArray(1 << 20), "members and array slots"},
        {"null run past the array's end", Cat({Header(1), B({0x10}), I32(1), I32(2), B({0x0D, 0x05}), kEnd}),
         "overruns"},
        {"empty null run", Cat({Header(1), B({0x10}), I32(1), I32(2), B({0x0D, 0x00, 0x0D, 0x02}), kEnd}),
         "zero nulls"},
        {"null run as a member",
         Cat({Header(1), B({0x04}), I32(1), Str("N"), I32(1), Str("n"), B({0x02, 0x0D, 0x02}), kEnd}),
         "outside an array"},
        {"method call record", Cat({Header(1), B({0x15}), kEnd}), "not allowed between objects"},
        {"MessageEnd as a member", Cat({Header(1), B({0x04}), I32(1), Str("N"), I32(1), Str("n"), B({0x02, 0x0B})}),
         "where a value is expected"},
        {"boxed primitive in a string array",
         Cat({Header(1), B({0x11}), I32(1), I32(1), B({0x08, 0x08}), I32(1), kEnd}), "primitive where"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            nrbf::Read(c.stream);
            // Reached only when the reader returns normally. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const nrbf::NrbfError& e) {
            // An exception of another type is not caught here and fails the test.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(NrbfHostile, RefusesEveryTruncationOfAValidStream) {
    for (const Bytes& stream : {ValidSmall(), RecordStream()}) {
        // Runs from the empty input up to one byte short of the whole, where only MessageEnd is
        // missing; the full length is valid and therefore left out.
        for (std::size_t length = 0; length < stream.size(); ++length) {
            SCOPED_TRACE(length);
            EXPECT_THROW(nrbf::Read(Bytes(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(length))),
                         nrbf::NrbfError);
        }
    }
}

TEST(NrbfHostile, SurvivesThousandsOfRandomMutationsOfARecord) {
    const Bytes valid = RecordStream();
    // The fixed seed lets a failing round be repeated with the same standard library.
    std::mt19937 random(20261222);
    // The distribution includes its upper end, hence the minus one. A bound of zero would wrap
    // around to a huge range, so callers must pass at least one.
    auto pick = [&](std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random); };
    // Values at the edges of signed, byte-sized and length fields, plus small numbers that may hit
    // existing ids.
    const int32_t boundaries[] = {0,       1, -1, 0x7F, 0x80, 0xFF, 0x7FFFFFFF, static_cast<int32_t>(0x80000000),
                                  1 << 20, 2, 3};
    int accepted = 0;
    int refused = 0;
    for (int round = 0; round < 4000; ++round) {
        Bytes stream = valid;
        const int edits = 1 + static_cast<int>(pick(3));
        // Erasing can empty the stream, and picking a position in it would then break pick's
        // precondition.
        for (int e = 0; e < edits && !stream.empty(); ++e) {
            const std::size_t at = pick(stream.size());
            switch (pick(6)) {
                case 0:
                    stream[at] ^= static_cast<uint8_t>(1u << pick(8));
                    break;
                case 1:
                    stream[at] = static_cast<uint8_t>(pick(256));
                    break;
                case 2: {
                    const Bytes value = I32(boundaries[pick(std::size(boundaries))]);
                    // Overwrites in place and stops at the end of the stream, so this edit never
                    // changes the length.
                    for (std::size_t i = 0; i < 4 && at + i < stream.size(); ++i) stream[at + i] = value[i];
                    break;
                }
                case 3:
                    // Removes 1 to 16 bytes, clipped to the end; at the last position exactly one
                    // byte goes.
                    stream.erase(
                        stream.begin() + static_cast<std::ptrdiff_t>(at),
                        stream.begin() + static_cast<std::ptrdiff_t>(std::min(stream.size(), at + 1 + pick(16))));
                    break;
                case 4: {
                    const std::size_t length = std::min(stream.size() - at, 1 + pick(24));
                    // The bytes are copied out first because a vector must not insert a range of
                    // its own elements into itself.
                    const Bytes copy(stream.begin() + static_cast<std::ptrdiff_t>(at),
                                     stream.begin() + static_cast<std::ptrdiff_t>(at + length));
                    stream.insert(stream.begin() + static_cast<std::ptrdiff_t>(pick(stream.size())), copy.begin(),
                                  copy.end());
                    break;
                }
                default:
                    stream.insert(stream.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(pick(256)));
                    break;
            }
        }
        try {
            // A stream that parses goes on through the record mapping and the JSON conversion, so
            // those must also cope with any graph the reader accepts. Exceptions other than the
            // two caught below fail the test.
            const nrbf::Document doc = nrbf::Read(stream);
            UserDataGraph::FromGraph(doc);
            nrbf::ToJson(doc, doc.rootId);
            ++accepted;
        } catch (const nrbf::NrbfError&) {
            ++refused;
        } catch (const UserDataFormatError&) {
            // The stream was well formed but did not describe a record, which counts as a proper
            // refusal too.
            ++refused;
        }
    }
    // Both outcomes occur: the mutations reach past the reader's first checks.
    EXPECT_GT(accepted, 0);
    // Without a refusal the edits would not have damaged anything that is checked.
    EXPECT_GT(refused, 0);
}

}  // namespace
