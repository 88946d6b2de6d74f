// The object-graph format on hand-written streams: what the reader accepts and how it models it,
// and that the writer lays a graph out byte for byte as the binary formatter does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestBytes.h"
#include "engine/nrbf/Json.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

namespace {

using namespace persistence_test;
namespace nrbf = engine::nrbf;
using nrbf::PrimitiveType;
using nrbf::TypeInfo;
using nrbf::Value;

// The hand-written stream and the document built in code share this name, so their bytes can
// match.
const std::string kLib = "Demo.Lib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null";

// A shop with a string shared by two members, a string array with a repeated string, an int array,
// an array of boxes (the second box reusing the first one's metadata, then a long run of nulls),
// an object array of boxed primitives and nulls, and a null member.
Bytes ShopStream() {
    // Ids follow the order of first mention: the shop is 1, the library 2, "corner" 3, the arrays
    // 4 to 7, "fresh" 8 and the boxes 9 and 10. A string is written in full where it first occurs
    // and by reference afterwards, while arrays and boxes are referenced first and follow later in
    // that order. Of the seven member types only the primitive array and the box array carry extra
    // type information. The run of 298 nulls needs the four-byte count, and the run of three fits
    // the one-byte form.
    return Cat({
        Header(1),
        B({0x0C}),
        I32(2),
        Str(kLib),
        B({0x05}),
        I32(1),
        Str("Demo.Shop"),
        I32(7),
        Str("Name"),
        Str("Tags"),
        Str("Counts"),
        Str("Boxes"),
        Str("Misc"),
        Str("Alias"),
        Str("Owner"),
        B({0x01, 0x06, 0x07, 0x04, 0x05, 0x01, 0x02}),
        B({0x08}),
        Str("Demo.Box[]"),
        I32(2),
        I32(2),
        B({0x06}),
        I32(3),
        Str("corner"),
        B({0x09}),
        I32(4),
        B({0x09}),
        I32(5),
        B({0x09}),
        I32(6),
        B({0x09}),
        I32(7),
        B({0x09}),
        I32(3),
        B({0x0A}),
        // Tags
        B({0x11}),
        I32(4),
        I32(3),
        B({0x06}),
        I32(8),
        Str("fresh"),
        B({0x0A}),
        B({0x09}),
        I32(8),
        // Counts
        B({0x0F}),
        I32(5),
        I32(2),
        B({0x08}),
        I32(7),
        I32(-1),
        // Boxes: two boxes, then 298 empty slots
        B({0x07}),
        I32(6),
        B({0x00}),
        I32(1),
        I32(300),
        B({0x04}),
        Str("Demo.Box"),
        I32(2),
        B({0x09}),
        I32(9),
        B({0x09}),
        I32(10),
        B({0x0E}),
        I32(298),
        // Misc: Int64 5, null, true, three nulls
        B({0x10}),
        I32(7),
        I32(6),
        B({0x08, 0x09}),
        I64(5),
        B({0x0A}),
        B({0x08, 0x01, 0x01}),
        B({0x0D, 0x03}),
        // The boxes
        B({0x05}),
        I32(9),
        Str("Demo.Box"),
        I32(2),
        Str("W"),
        Str("H"),
        B({0x00, 0x00, 0x08, 0x08}),
        I32(2),
        I32(4),
        I32(3),
        B({0x01}),
        I32(10),
        I32(9),
        I32(6),
        I32(5),
        B({0x0B}),
    });
}

// The plain view of the shop: references are replaced by what they point to, so the shared string
// appears in both places, and null runs are spelled out slot by slot.
nlohmann::json ShopJson() {
    // The explicit array call keeps the outer list an array, while each inner list of name and
    // value pairs becomes an object.
    nlohmann::json boxes = nlohmann::json::array({{{"W", 4}, {"H", 3}}, {{"W", 6}, {"H", 5}}});
    // Together with the two boxes this makes the 300 slots the stream declares.
    for (int i = 0; i < 298; ++i) boxes.push_back(nullptr);
    return {
        {"Name", "corner"},
        {"Tags", {"fresh", nullptr, "fresh"}},
        {"Counts", {7, -1}},
        {"Boxes", boxes},
        {"Misc", {5, nullptr, true, nullptr, nullptr, nullptr}},
        {"Alias", "corner"},
        {"Owner", nullptr},
    };
}

// The same shop built in code, with ids unlike the ones the writer will give.
nrbf::Document ShopDocument() {
    // The writer has to renumber everything: the root goes from 7 to 1 and the library from 40 to
    // 2. Any id copied through unchanged would show up in the byte comparison.
    nrbf::Document doc;
    doc.libraries.emplace(40, kLib);
    // Both boxes hold this same description, which lets the second be written as a mere pointer to
    // the first one's metadata.
    auto boxInfo = std::make_shared<nrbf::ClassInfo>();
    boxInfo->name = "Demo.Box";
    boxInfo->libraryId = 40;
    boxInfo->memberNames = {"W", "H"};
    boxInfo->memberTypes = {TypeInfo::Primitive(PrimitiveType::Int32), TypeInfo::Primitive(PrimitiveType::Int32)};
    doc.objects.emplace(500, nrbf::ClassObject{boxInfo, {Value::Int32(4), Value::Int32(3)}});
    doc.objects.emplace(501, nrbf::ClassObject{boxInfo, {Value::Int32(6), Value::Int32(5)}});
    doc.objects.emplace(100, nrbf::StringObject{"corner"});
    doc.objects.emplace(101, nrbf::StringObject{"fresh"});

    nrbf::ArrayObject tags;
    tags.kind = nrbf::ArrayKind::SingleString;
    tags.elementType = TypeInfo::Of(nrbf::BinaryType::String);
    // Both outer slots name object 101, so the string must be written once and then referenced.
    tags.elements = {Value::Reference(101), Value::Null(), Value::Reference(101)};
    doc.objects.emplace(200, std::move(tags));

    nrbf::ArrayObject counts;
    counts.kind = nrbf::ArrayKind::SinglePrimitive;
    counts.elementType = TypeInfo::Primitive(PrimitiveType::Int32);
    counts.elements = {Value::Int32(7), Value::Int32(-1)};
    doc.objects.emplace(201, std::move(counts));

    nrbf::ArrayObject boxes;
    boxes.kind = nrbf::ArrayKind::Binary;
    boxes.elementType = TypeInfo::Class("Demo.Box", 40);
    // The box array is the general array kind and states its dimensions; the other arrays here
    // have only their elements.
    boxes.lengths = {300};
    // All slots start as null and the first two are then replaced, leaving the run of 298.
    boxes.elements.assign(300, Value::Null());
    boxes.elements[0] = Value::Reference(500);
    boxes.elements[1] = Value::Reference(501);
    doc.objects.emplace(202, std::move(boxes));

    nrbf::ArrayObject misc;
    misc.kind = nrbf::ArrayKind::SingleObject;
    // Boxed values bring their own type, so an object array needs no element type.
    misc.elements = {Value::Int64(5), Value::Null(), Value::Boolean(true), Value::Null(), Value::Null(), Value::Null()};
    doc.objects.emplace(203, std::move(misc));

    auto shopInfo = std::make_shared<nrbf::ClassInfo>();
    shopInfo->name = "Demo.Shop";
    shopInfo->libraryId = 40;
    shopInfo->memberNames = {"Name", "Tags", "Counts", "Boxes", "Misc", "Alias", "Owner"};
    // Names, types and values run in parallel: entry i of each describes the same member, so a new
    // member must be added to all three.
    shopInfo->memberTypes = {
        TypeInfo::Of(nrbf::BinaryType::String),         TypeInfo::Of(nrbf::BinaryType::StringArray),
        TypeInfo::PrimitiveArray(PrimitiveType::Int32), TypeInfo::Class("Demo.Box[]", 40),
        TypeInfo::Of(nrbf::BinaryType::ObjectArray),    TypeInfo::Of(nrbf::BinaryType::String),
        TypeInfo::Of(nrbf::BinaryType::Object)};
    doc.objects.emplace(
        7, nrbf::ClassObject{shopInfo,
                             {Value::Reference(100), Value::Reference(200), Value::Reference(201),
                              Value::Reference(202), Value::Reference(203), Value::Reference(100), Value::Null()}});
    doc.rootId = 7;
    return doc;
}

TEST(NrbfStreams, ReaderModelsSharedObjectsMetadataReuseAndNullRuns) {
    const nrbf::Document doc = nrbf::Read(ShopStream());
    EXPECT_EQ(nrbf::ToJson(doc, doc.rootId), ShopJson());

    const auto* shop = doc.Get<nrbf::ClassObject>(doc.rootId);
    ASSERT_NE(shop, nullptr);
    // The JSON view cannot tell one shared string from two equal ones, so the ids are compared
    // instead.
    EXPECT_EQ(shop->Find("Name")->ReferenceId(), shop->Find("Alias")->ReferenceId()) << "one string, two references";
    // The reader keeps the stream's own ids, so the boxes are found under 9 and 10.
    const auto* first = doc.Get<nrbf::ClassObject>(9);
    const auto* second = doc.Get<nrbf::ClassObject>(10);
    ASSERT_TRUE(first && second);
    // Compares pointers, not contents: two equal but separate descriptions would fail.
    EXPECT_EQ(first->info, second->info) << "ClassWithId shares the described metadata";
    EXPECT_EQ(doc.libraries.at(2), kLib);
}

TEST(NrbfStreams, WriterLaysOutTheGraphExactlyAsTheFormatterDoes) {
    const Bytes expected = ShopStream();
    // Comparing as hex makes a mismatch readable in the test output.
    EXPECT_EQ(ToHex(nrbf::Writer().Write(ShopDocument())), ToHex(expected));
    // Reading and writing again must lose nothing, including shared strings and shared metadata.
    EXPECT_EQ(ToHex(nrbf::Writer().Write(nrbf::Read(expected))), ToHex(expected));
}

TEST(NrbfStreams, NullRunsAreMergedByLength) {
    // The closing Int32 ends the run, so exactly the given number of nulls is merged.
    auto stream = [](int nulls) {
        nrbf::Document doc;
        nrbf::ArrayObject array;
        array.elements.assign(static_cast<std::size_t>(nulls), Value::Null());
        array.elements.push_back(Value::Int32(1));
        doc.rootId = doc.Add(std::move(array));
        return nrbf::Writer().Write(doc);
    };
    // The declared length is one more than the nulls because of the value at the end, which is
    // written with its type.
    auto body = [](int nulls, const Bytes& run) {
        return Cat({Header(1), B({0x10}), I32(1), I32(nulls + 1), run, B({0x08, 0x08}), I32(1), B({0x0B})});
    };
    EXPECT_EQ(ToHex(stream(1)), ToHex(body(1, B({0x0A}))));
    EXPECT_EQ(ToHex(stream(2)), ToHex(body(2, B({0x0D, 0x02}))));
    // 255 is the largest count that fits the one-byte form; at 256 the writer has to change to the
    // four-byte form.
    EXPECT_EQ(ToHex(stream(255)), ToHex(body(255, B({0x0D, 0xFF}))));
    EXPECT_EQ(ToHex(stream(256)), ToHex(body(256, Cat({B({0x0E}), I32(256)}))));
    for (int nulls : {1, 2, 255, 256}) {
        // The array is the only object in the document, so the writer gives it id 1.
        const nrbf::Document doc = nrbf::Read(stream(nulls));
        EXPECT_EQ(doc.Get<nrbf::ArrayObject>(1)->elements.size(), static_cast<std::size_t>(nulls + 1));
    }
}

TEST(NrbfStreams, StructsAreWrittenInlineWithNegativeIdsAndMayPointBack) {
    // A node whose struct member refers back to the node itself.
    const Bytes stream = Cat({
        Header(1),        B({0x0C}),        I32(2),       Str(kLib),     B({0x05}),       I32(1),
        Str("Demo.Node"), I32(2),           Str("Label"), Str("Link"),   B({0x01, 0x04}), Str("Demo.Link"),
        I32(2),           I32(2),           B({0x06}),    I32(3),        Str("root"),     B({0x05}),
        I32(-4),          Str("Demo.Link"), I32(1),       Str("Target"), B({0x04}),       Str("Demo.Node"),
        I32(2),           I32(2),           B({0x09}),    I32(1),        B({0x0B}),
    });
    // The struct takes the next number after the string's 3, but negated, so it is -4. It stands
    // inside the node's members instead of following as a separate record.
    const nrbf::Document doc = nrbf::Read(stream);
    // The way back to the node is shown as a reference marker; expanding it would never end.
    EXPECT_EQ(nrbf::ToJson(doc, doc.rootId),
              (nlohmann::json{{"Label", "root"}, {"Link", {{"Target", {{"$ref", 1}}}}}}));
    // Although written inline, the struct is stored as an object of its own under its negative id.
    ASSERT_NE(doc.Get<nrbf::ClassObject>(-4), nullptr);
    EXPECT_TRUE(doc.Get<nrbf::ClassObject>(-4)->valueType);
    // The byte match also shows that the writer numbers the struct -4 and keeps it inline.
    EXPECT_EQ(ToHex(nrbf::Writer().Write(doc)), ToHex(stream));
}

TEST(NrbfStreams, EveryPrimitiveTypeRoundTrips) {
    // One typed member of each primitive type, then the same values boxed in an object array.
    struct Case {
        PrimitiveType type;
        Bytes bytes;
        nlohmann::json json;
    };
    // The bytes are little-endian, so FE FF is -2 as Int16, and an all-ones pattern gives the
    // largest unsigned value. Decimal travels as text and stays a string in JSON, which keeps the
    // trailing zero of -12.50. TimeSpan and DateTime appear as their raw 64-bit numbers.
    const std::vector<Case> cases = {
        {PrimitiveType::Boolean, B({0x01}), true},
        {PrimitiveType::Byte, B({0xFE}), 254},
        {PrimitiveType::Char, B({0xE2, 0x82, 0xAC}), "\xE2\x82\xAC"},
        {PrimitiveType::Decimal, Str("-12.50"), "-12.50"},
        {PrimitiveType::Double, I64(0x3FF8000000000000), 1.5},
        {PrimitiveType::Int16, B({0xFE, 0xFF}), -2},
        {PrimitiveType::Int32, I32(-70000), -70000},
        {PrimitiveType::Int64, I64(-5000000000), -5000000000},
        {PrimitiveType::SByte, B({0x80}), -128},
        {PrimitiveType::Single, I32(0x40200000), 2.5},
        {PrimitiveType::TimeSpan, I64(-10), -10},
        {PrimitiveType::DateTime, I64(0x08D0000000000001), 0x08D0000000000001},
        {PrimitiveType::UInt16, B({0xFF, 0xFF}), 65535},
        {PrimitiveType::UInt32, I32(-1), 4294967295u},
        {PrimitiveType::UInt64, I64(-1), 18446744073709551615u},
    };
    // A class record lists all names, then all type bytes, then the extra type information, then
    // the values, so each column is collected separately.
    Bytes names, types, infos, values, boxed;
    nlohmann::json expected = nlohmann::json::object();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string name = "m" + std::to_string(i);
        names = Cat({names, Str(name)});
        types.push_back(0x00);
        infos.push_back(static_cast<uint8_t>(cases[i].type));
        values = Cat({values, cases[i].bytes});
        // A boxed value carries its type in front; the member value above does not, because the
        // class has already declared it.
        boxed = Cat({boxed, B({0x08, static_cast<uint8_t>(cases[i].type)}), cases[i].bytes});
        expected[name] = cases[i].json;
    }
    expected["all"] = nlohmann::json::array();
    for (const Case& c : cases) expected["all"].push_back(c.json);
    const auto count = static_cast<int32_t>(cases.size());
    // The member count is one more than the cases, for the array that holds the boxed copies. That
    // array has id 2, as primitive values take no ids.
    const Bytes stream = Cat({
        Header(1),
        B({0x04}),
        I32(1),
        Str("Demo.Values"),
        I32(count + 1),
        names,
        Str("all"),
        types,
        B({0x05}),
        infos,
        values,
        B({0x09}),
        I32(2),
        B({0x10}),
        I32(2),
        I32(count),
        boxed,
        B({0x0B}),
    });
    const nrbf::Document doc = nrbf::Read(stream);
    EXPECT_EQ(nrbf::ToJson(doc, doc.rootId), expected);
    EXPECT_EQ(ToHex(nrbf::Writer().Write(doc)), ToHex(stream));
}

// Each check damages one thing in a fresh copy of a valid document, so the writer can object to
// nothing else.
TEST(NrbfStreams, WriterRefusesInconsistentDocuments) {
    nrbf::Document dangling = ShopDocument();
    // The shop still refers to the array that is removed here.
    dangling.objects.erase(201);
    EXPECT_THROW(nrbf::Writer().Write(dangling), nrbf::NrbfError);

    nrbf::Document noLibrary = ShopDocument();
    // The class descriptions still name library 40.
    noLibrary.libraries.clear();
    EXPECT_THROW(nrbf::Writer().Write(noLibrary), nrbf::NrbfError);

    nrbf::Document wrongType = ShopDocument();
    // The array declares Int32 and its elements are written without a type, so an eight-byte value
    // would shift everything after it.
    std::get<nrbf::ArrayObject>(wrongType.objects.at(201)).elements[0] = Value::Int64(7);
    EXPECT_THROW(nrbf::Writer().Write(wrongType), nrbf::NrbfError);

    nrbf::Document noRoot = ShopDocument();
    noRoot.rootId = 12345;
    EXPECT_THROW(nrbf::Writer().Write(noRoot), nrbf::NrbfError);
}

}  // namespace
