// The player record as an object graph: the layout the game writes, and reading records from
// other writers of the same record by member names.
#include <gtest/gtest.h>

#include "RecordSamples.h"
#include "TestBytes.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "game/data/UserDataGraph.h"

namespace {

using namespace persistence_test;
namespace nrbf = engine::nrbf;

// The order is part of the check: the stream test concatenates these names as they stand, and the
// graph test compares them index by index with what was read back. A new member needs its place
// here and a new count in both tests.
const char* const kMemberNames[] = {
    "_coin",
    "_diamond",
    "_mood",
    "_musicEnable",
    "_effectEnable",
    "_language",
    "_fruitCounts",
    "_unlockedArea",
    "_guideIndex",
    "_unlockedEmployee",
    "_levelList",
    "_levelADCountList",
    "_removeAD",
    "_watchADCount",
    "_watchADCoinCount",
    "_lastLoginTime",
    "_diamondGuide",
    "_diamondGuideGet",
    "_rated",
    "_coinData",
    "_unlockCount",
    "_firstLogin",
    "_acceptPolicy",
};

// Just the beginning and the last byte are compared, so the test pins the layout of the class
// description without depending on the sample's values.
TEST(UserDataGraph, StreamStartsWithHeaderLibraryAndTheRecordClass) {
    const Bytes stream = nrbf::Writer().Write(UserDataGraph::ToGraph(SampleRecord()));
    Bytes names;
    for (const char* name : kMemberNames) names = Cat({names, Str(name)});
    // The class record gives its member count, then all names, then one type byte per member, then
    // the extra type details in member order. The expected bytes stop after the details of the
    // first six members (9 for Int64, 8 for Int32, 1 for Boolean), just before the class name that
    // the first list, _fruitCounts, would add.
    const Bytes start = Cat({
        Header(1),
        B({0x0C}),
        I32(2),
        Str(UserDataGraph::LibraryName),
        B({0x05}),
        I32(1),
        Str("UserData"),
        I32(23),
        names,
        // _coin Int64 ... the lists as system classes (3), booleans, ints
        B({0, 0, 0, 0, 0, 0, 3, 0, 0, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}),
        B({9, 8, 8, 1, 1, 8}),
    });
    // This has to abort the test when it fails, because the iterator range below would run past
    // the end of a shorter stream.
    ASSERT_GT(stream.size(), start.size());
    EXPECT_EQ(ToHex(Bytes(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(start.size()))), ToHex(start));
    // 0x0B is the record that ends the message, so nothing may be written after it.
    EXPECT_EQ(stream.back(), 0x0B);
}

TEST(UserDataGraph, ListsAreGenericListObjectsSharingTheirMetadata) {
    const Bytes stream = nrbf::Writer().Write(UserDataGraph::ToGraph(SampleRecord()));
    const nrbf::Document doc = nrbf::Read(stream);
    const auto* root = doc.Get<nrbf::ClassObject>(doc.rootId);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->info->memberNames.size(), 23u);
    for (std::size_t i = 0; i < 23; ++i) EXPECT_EQ(root->info->memberNames[i], kMemberNames[i]);

    const auto* fruit = doc.Resolve<nrbf::ClassObject>(*root->Find("_fruitCounts"));
    const auto* level = doc.Resolve<nrbf::ClassObject>(*root->Find("_levelList"));
    const auto* coins = doc.Resolve<nrbf::ClassObject>(*root->Find("_coinData"));
    ASSERT_TRUE(fruit && level && coins);
    // The info members are pointers, so this compares identity, not content: two equal but
    // separately written descriptions would fail.
    EXPECT_EQ(fruit->info, level->info) << "later int lists reuse the first one's metadata";
    EXPECT_EQ(fruit->info->memberNames, (std::vector<std::string>{"_items", "_size", "_version"}));
    // A search anchored at position 0 works as a starts-with test; the version details that follow
    // mscorlib in the name are left unchecked.
    EXPECT_EQ(fruit->info->name.rfind("System.Collections.Generic.List`1[[System.Int32, mscorlib", 0), 0u);
    // System classes belong to no library record, so their metadata carries no library id, unlike
    // the record class itself.
    EXPECT_FALSE(fruit->info->libraryId.has_value());

    const auto* items = doc.Resolve<nrbf::ArrayObject>(*coins->Find("_items"));
    ASSERT_NE(items, nullptr);
    // The elements are objects of a named class, so the array has to be of the kind that records
    // its element type.
    EXPECT_EQ(items->kind, nrbf::ArrayKind::Binary);
    EXPECT_EQ(items->elementType.className, "AreaCoinData");
    ASSERT_EQ(items->elements.size(), 2u);
    const auto* first = doc.Resolve<nrbf::ClassObject>(items->elements[0]);
    const auto* second = doc.Resolve<nrbf::ClassObject>(items->elements[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->info, second->info);
    EXPECT_EQ(first->info->memberNames, (std::vector<std::string>{"ID", "AreaType", "GetCoin"}));

    // The decoded graph must also give back the whole record, which covers the members not looked
    // at above.
    EXPECT_EQ(UserDataGraph::FromGraph(doc), SampleRecord());
}

// An absent list and an empty one are different states. The member keeps its place in the class
// and holds a null reference, which must come back as nullopt and not as a list of size 0.
TEST(UserDataGraph, AbsentListsAreWrittenAsNullAndReadBackAbsent) {
    UserData data = SampleRecord();
    data.levelADCountList(std::nullopt);
    data.coinData(std::nullopt);
    const nrbf::Document doc = nrbf::Read(nrbf::Writer().Write(UserDataGraph::ToGraph(data)));
    EXPECT_TRUE(doc.Get<nrbf::ClassObject>(doc.rootId)->Find("_levelADCountList")->IsNull());
    EXPECT_EQ(UserDataGraph::FromGraph(doc), data);
}

// A record as another writer might lay it out: another library and class names, untyped class
// records with boxed primitives, a list defined before and one after its reference, two lists
// sharing one array, an extra member, a pad written inline, a null run, and no
// _levelADCountList or _unlockedEmployee.
Bytes ForeignRecordStream() {
    // This name has no version details after mscorlib, so it differs from the one the game writes.
    const std::string intList = "System.Collections.Generic.List`1[[System.Int32, mscorlib]]";
    // Object ids tie the records together: the root 1 refers to lists 20, 21 and 30. Lists 20 and
    // 21 both point at array 22, which holds 3 1 4 0, with sizes 3 and 2; list 21 borrows the
    // metadata of 20. List 30 points at array 31, whose four slots are a reference to pad 32, pad
    // 33 written inline, and a run of two nulls. Pad 32 follows later and borrows the metadata of
    // 33. Library 5 owns the foreign classes. Changing an id or a count means changing each place
    // that repeats it.
    return Cat({
        Header(1),
        B({0x0C}),
        I32(5),
        Str("Other.Game, Version=3.1.0.0, Culture=neutral, PublicKeyToken=null"),
        B({0x03}),
        I32(1),
        Str("Legacy.Profile"),
        I32(8),
        Str("_coin"),
        Str("_diamond"),
        Str("_musicEnable"),
        Str("_fruitCounts"),
        Str("_levelList"),
        Str("_coinData"),
        Str("_extra"),
        Str("_unlockedEmployee"),
        I32(5),
        B({0x08, 0x09}),
        I64(123456789012),
        B({0x08, 0x08}),
        I32(42),
        B({0x08, 0x01, 0x01}),
        B({0x09}),
        I32(20),
        B({0x09}),
        I32(21),
        B({0x09}),
        I32(30),
        B({0x06}),
        I32(2),
        Str("ignored"),
        B({0x0A}),
        B({0x0F}),
        I32(22),
        I32(4),
        B({0x08}),
        I32(3),
        I32(1),
        I32(4),
        I32(0),
        B({0x02}),
        I32(20),
        Str(intList),
        I32(3),
        Str("_items"),
        Str("_size"),
        Str("_version"),
        B({0x09}),
        I32(22),
        B({0x08, 0x08}),
        I32(3),
        B({0x08, 0x08}),
        I32(9),
        B({0x01}),
        I32(21),
        I32(20),
        B({0x09}),
        I32(22),
        B({0x08, 0x08}),
        I32(2),
        B({0x08, 0x08}),
        I32(1),
        B({0x04}),
        I32(30),
        Str("System.Collections.Generic.List`1[[Legacy.Pad, Other.Game]]"),
        I32(3),
        Str("_items"),
        Str("_size"),
        Str("_version"),
        B({0x04, 0x00, 0x00}),
        Str("Legacy.Pad[]"),
        I32(5),
        B({0x08, 0x08}),
        B({0x09}),
        I32(31),
        I32(2),
        I32(2),
        B({0x07}),
        I32(31),
        B({0x00}),
        I32(1),
        I32(4),
        B({0x04}),
        Str("Legacy.Pad"),
        I32(5),
        B({0x09}),
        I32(32),
        B({0x05}),
        I32(33),
        Str("Legacy.Pad"),
        I32(4),
        Str("ID"),
        Str("AreaType"),
        Str("GetCoin"),
        Str("Note"),
        B({0x00, 0x00, 0x00, 0x01, 0x08, 0x08, 0x08}),
        I32(5),
        I32(9),
        I32(1),
        I32(70),
        B({0x06}),
        I32(34),
        Str("x"),
        B({0x0D, 0x02}),
        B({0x01}),
        I32(32),
        I32(33),
        I32(7),
        I32(0),
        I32(20),
        B({0x0A}),
        B({0x0B}),
    });
}

TEST(UserDataGraph, ReadsRecordsOfOtherWritersByMemberName) {
    const UserData data = UserDataGraph::FromGraph(nrbf::Read(ForeignRecordStream()));
    // Starting from a default record states the rule for members the stream does not supply: they
    // keep their defaults, and _extra leaves no trace.
    UserData expected;
    expected.coin(123456789012);
    expected.diamond(42);
    expected.musicEnable(true);
    // _size decides how much of an array counts. The shared array 3 1 4 0 gives three entries here
    // and two for the level list, so the trailing 0 never shows up.
    expected.fruitCounts(std::vector<int32_t>{3, 1, 4});
    expected.levelList(std::vector<int32_t>{3, 1});
    // The order is that of the array slots, not of the definitions: pad 7 is defined after pad 9
    // but is referenced first. The null slots lie beyond _size 2, and the additional Note member
    // is ignored.
    expected.coinData(std::vector<AreaCoinData>{{7, 0, 20}, {9, 1, 70}});
    EXPECT_EQ(data, expected);
}

// A record with one member replaced, written as the game writes it.
nrbf::Document WithMember(const std::string& member, nrbf::TypeInfo type, nrbf::Value value) {
    nrbf::Document doc = UserDataGraph::ToGraph(SampleRecord());
    auto& root = std::get<nrbf::ClassObject>(doc.objects.at(doc.rootId));
    // The metadata is held through a shared pointer, so the change is made on a copy that is then
    // attached to this root alone.
    auto info = std::make_shared<nrbf::ClassInfo>(*root.info);
    for (std::size_t i = 0; i < info->memberNames.size(); ++i) {
        if (info->memberNames[i] != member) continue;
        // Type and value change together, because the declared type determines how the value is
        // laid out when the document is written. A name that matches no member leaves the record
        // as it was.
        info->memberTypes[i] = std::move(type);
        root.values[i] = std::move(value);
    }
    root.info = info;
    return doc;
}

// The int list object behind a member, with its _size replaced.
nrbf::Document WithListSize(const std::string& member, int32_t size) {
    nrbf::Document doc = UserDataGraph::ToGraph(SampleRecord());
    const auto& root = std::get<nrbf::ClassObject>(doc.objects.at(doc.rootId));
    // The member holds only a reference; its id is the key of the list object in the document. A
    // missing id or another kind of object throws here and does not yield a wrong test document.
    auto& list = std::get<nrbf::ClassObject>(doc.objects.at(root.Find(member)->ReferenceId()));
    // Index 1 relies on the list's member order _items, _size, _version.
    list.values[1] = nrbf::Value::Int32(size);
    return doc;
}

TEST(UserDataGraph, RefusesGraphsThatAreNotAPlayerRecord) {
    using nrbf::PrimitiveType;
    using nrbf::TypeInfo;
    using nrbf::Value;
    nrbf::Document stringRoot;
    stringRoot.rootId = stringRoot.Add(nrbf::StringObject{"hello"});
    // The replacement itself is valid, so this document is an ordinary record until its names are
    // changed below.
    nrbf::Document stranger = WithMember("_coin", TypeInfo::Primitive(PrimitiveType::Int64), Value::Int64(1));
    {
        auto& root = std::get<nrbf::ClassObject>(stranger.objects.at(stranger.rootId));
        auto info = std::make_shared<nrbf::ClassInfo>(*root.info);
        // Values and types stay intact while _coin becomes other_coin and so on, so the refusal
        // can rest on the names alone.
        for (auto& name : info->memberNames) name = "other" + name;
        root.info = info;
    }
    // Each entry departs from a good record in one respect. The _diamond value, 1 << 40, is a
    // well-formed Int64 and can be written; it must fail because it does not fit the int32 field.
    const std::pair<const char*, nrbf::Document> cases[] = {
        {"top object is a string", stringRoot},
        {"no member of the record", stranger},
        {"_coin is text", WithMember("_coin", TypeInfo::Of(nrbf::BinaryType::Object), Value::Decimal("12"))},
        {"_diamond beyond int32",
         WithMember("_diamond", TypeInfo::Primitive(PrimitiveType::Int64), Value::Int64(1LL << 40))},
        {"_rated is a number", WithMember("_rated", TypeInfo::Primitive(PrimitiveType::Int32), Value::Int32(1))},
        {"_levelList is a boolean",
         WithMember("_levelList", TypeInfo::Primitive(PrimitiveType::Boolean), Value::Boolean(true))},
        {"_size beyond the items", WithListSize("_levelList", 4)},
        {"negative _size", WithListSize("_fruitCounts", -1)},
    };
    for (const auto& [name, doc] : cases) {
        SCOPED_TRACE(name);
        // Through the bytes, as a file would arrive, where the graph can be written at all.
        EXPECT_THROW(UserDataGraph::FromGraph(doc), UserDataFormatError);
        // The writer and reader have to accept these documents, since an exception of another type
        // from either of them would fail the check as well.
        EXPECT_THROW(UserDataGraph::FromGraph(nrbf::Read(nrbf::Writer().Write(doc))), UserDataFormatError);
    }
}

}  // namespace
