/*
 * Converts the player record to an NRBF object graph and back by sending visitors over the field
 * list of UserData. ToGraph adds list contents first and the root object last, with member values
 * in the same order as the names MetadataVisitor collected from the same walk. FromGraph starts at
 * the root, looks each field up by name and follows references to lists and entries. The class
 * layouts are built once and shared, and input that does not fit ends in UserDataFormatError.
 */
#include "game/data/UserDataGraph.h"

#include <limits>
#include <memory>
#include <span>

namespace UserDataGraph {

// Must stay above kCoinListName, which is built from it: within one file such strings are
// initialised from top to bottom.
const std::string LibraryName = "FieldShelf.Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

namespace {

namespace nrbf = engine::nrbf;
using nrbf::PrimitiveType;
using nrbf::TypeInfo;
using nrbf::Value;

constexpr nrbf::ObjectId kLibrary = 1;
const std::string kIntListName =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
const std::string kCoinListName = "System.Collections.Generic.List`1[[AreaCoinData, " + LibraryName + "]]";

// The member order is a contract with AddList, which supplies the values by position: reference to
// the items, count, version.
std::shared_ptr<const nrbf::ClassInfo> ListInfo(const std::string& name, TypeInfo items) {
    auto info = std::make_shared<nrbf::ClassInfo>();
    info->name = name;
    info->memberNames = {"_items", "_size", "_version"};
    info->memberTypes = {std::move(items), TypeInfo::Primitive(PrimitiveType::Int32),
                         TypeInfo::Primitive(PrimitiveType::Int32)};
    return info;
}

// Same order as the values WriteVisitor gives for an entry. All three are Int32, so a swap would
// pass the types and mix up the numbers.
std::shared_ptr<const nrbf::ClassInfo> AreaCoinDataInfo() {
    auto info = std::make_shared<nrbf::ClassInfo>();
    info->name = "AreaCoinData";
    info->libraryId = kLibrary;
    info->memberNames = {"ID", "AreaType", "GetCoin"};
    info->memberTypes.assign(3, TypeInfo::Primitive(PrimitiveType::Int32));
    return info;
}

// Collects the record's member names and declared types from its field list.
struct MetadataVisitor {
    nrbf::ClassInfo& info;
    void Add(const char* name, TypeInfo type) {
        info.memberNames.emplace_back(name);
        info.memberTypes.push_back(std::move(type));
    }
    // The overload is picked by the field's type and the value is ignored. A field of a new type
    // needs an overload here and matching handling in WriteVisitor and ReadVisitor.
    void operator()(const char* name, const int64_t&) { Add(name, TypeInfo::Primitive(PrimitiveType::Int64)); }
    void operator()(const char* name, const int32_t&) { Add(name, TypeInfo::Primitive(PrimitiveType::Int32)); }
    void operator()(const char* name, const bool&) { Add(name, TypeInfo::Primitive(PrimitiveType::Boolean)); }
    void operator()(const char* name, const IntList&) { Add(name, TypeInfo::SystemClass(kIntListName)); }
    void operator()(const char* name, const CoinDataList&) { Add(name, TypeInfo::SystemClass(kCoinListName)); }
};

struct Classes {
    std::shared_ptr<const nrbf::ClassInfo> userData;
    std::shared_ptr<const nrbf::ClassInfo> intList =
        ListInfo(kIntListName, TypeInfo::PrimitiveArray(PrimitiveType::Int32));
    std::shared_ptr<const nrbf::ClassInfo> coinList =
        ListInfo(kCoinListName, TypeInfo::Class("AreaCoinData[]", kLibrary));
    std::shared_ptr<const nrbf::ClassInfo> areaCoinData = AreaCoinDataInfo();

    Classes() {
        auto info = std::make_shared<nrbf::ClassInfo>();
        info->name = "UserData";
        info->libraryId = kLibrary;
        MetadataVisitor visitor{*info};
        // A temporary record is enough, as only its names and types are used.
        UserData().Fields(visitor);
        userData = std::move(info);
    }
};

// Never destroyed: the background save writer may still be building a graph while the
// process's exit handlers run.
const Classes& ClassesOfRecord() {
    // Initialised once even when two threads arrive together, and only read afterwards, so the
    // main thread and the save writer can share it.
    static const Classes* const classes = new Classes();
    return *classes;
}

// Turns each field into a member value, adding list and array objects to the graph.
struct WriteVisitor {
    nrbf::Document& doc;
    const Classes& classes;
    // One value per field, in walk order. It pairs with memberNames by position, so each overload
    // must push exactly once, also for an absent list.
    std::vector<Value> values;

    void operator()(const char*, int64_t v) { values.push_back(Value::Int64(v)); }
    void operator()(const char*, int32_t v) { values.push_back(Value::Int32(v)); }
    void operator()(const char*, bool v) { values.push_back(Value::Boolean(v)); }

    void operator()(const char*, const IntList& list) {
        if (!list) return values.push_back(Value::Null());
        nrbf::ArrayObject items;
        items.kind = nrbf::ArrayKind::SinglePrimitive;
        items.elementType = TypeInfo::Primitive(PrimitiveType::Int32);
        for (int32_t v : *list) items.elements.push_back(Value::Int32(v));
        // For {4, 7} the graph gains an array holding 4 and 7, then a list object with a reference
        // to it, _size 2 and _version 0.
        AddList(classes.intList, std::move(items));
    }

    void operator()(const char*, const CoinDataList& list) {
        if (!list) return values.push_back(Value::Null());
        nrbf::ArrayObject items;
        items.kind = nrbf::ArrayKind::Binary;
        items.elementType = TypeInfo::Class("AreaCoinData", kLibrary);
        items.lengths = {static_cast<int32_t>(list->size())};
        for (const AreaCoinData& entry : *list) {
            // Each entry becomes an object of its own and the array holds references, so the entry
            // is added first to get its id. Two entries make four objects: the two entries, the
            // array and the list.
            nrbf::ClassObject object{
                classes.areaCoinData,
                {Value::Int32(entry.ID), Value::Int32(entry.AreaType), Value::Int32(entry.GetCoin)}};
            items.elements.push_back(Value::Reference(doc.Add(std::move(object))));
        }
        AddList(classes.coinList, std::move(items));
    }

    void AddList(const std::shared_ptr<const nrbf::ClassInfo>& info, nrbf::ArrayObject items) {
        // Taken before items is moved into the document.
        const auto size = static_cast<int32_t>(items.elements.size());
        const nrbf::ObjectId itemsId = doc.Add(std::move(items));
        nrbf::ClassObject list{info, {Value::Reference(itemsId), Value::Int32(size), Value::Int32(0)}};
        values.push_back(Value::Reference(doc.Add(std::move(list))));
    }
};

// Being noreturn, it lets callers dereference a pointer or optional straight after the check that
// calls it.
[[noreturn]] void NotARecord(const std::string& member, const std::string& why) {
    throw UserDataFormatError("save file: not a player record: member " + member + " " + why);
}

template <class Int>
Int ToInt(const Value& value, const std::string& member) {
    const auto v = value.AsInteger();
    if (!v) NotARecord(member, "is not a whole number");
    // The limits are those of the target field: 3000000000 is out of range for _diamond, an
    // int32_t, but fits _coin, an int64_t.
    if (*v < std::numeric_limits<Int>::min() || *v > std::numeric_limits<Int>::max())
        NotARecord(member, "is out of range");
    return static_cast<Int>(*v);
}

// The first `_size` items of a list object.
std::span<const Value> ListItems(const nrbf::Document& doc, const Value& value, const std::string& member) {
    const auto* list = doc.Resolve<nrbf::ClassObject>(value);
    if (!list) NotARecord(member, "is not a list object");
    const Value* items = list->Find("_items");
    const Value* sizeValue = list->Find("_size");
    if (!sizeValue) NotARecord(member, "has no _size");
    const auto size = ToInt<int32_t>(*sizeValue, member + "._size");
    if (size < 0) NotARecord(member, "has a negative _size");
    if (!items || items->IsNull()) {
        if (size != 0) NotARecord(member, "has no _items for its _size " + std::to_string(size));
        return {};
    }
    const auto* array = doc.Resolve<nrbf::ArrayObject>(*items);
    if (!array) NotARecord(member, "has _items that are not an array");
    // The cast relies on the check for a negative _size above; -1 would turn into a huge number.
    if (static_cast<std::size_t>(size) > array->elements.size())
        NotARecord(member, "has _size " + std::to_string(size) + " larger than its " +
                               std::to_string(array->elements.size()) + " items");
    // A .NET list keeps spare slots, so the array may be longer: 4 slots with _size 3 give 3
    // items, and the rest are ignored. The span points into the graph, which must outlive it.
    return std::span<const Value>(array->elements).first(static_cast<std::size_t>(size));
}

AreaCoinData ToAreaCoinData(const nrbf::ClassObject& object, const std::string& member) {
    AreaCoinData entry;
    if (const Value* v = object.Find("ID")) entry.ID = ToInt<int32_t>(*v, member + ".ID");
    if (const Value* v = object.Find("AreaType")) entry.AreaType = ToInt<int32_t>(*v, member + ".AreaType");
    if (const Value* v = object.Find("GetCoin")) entry.GetCoin = ToInt<int32_t>(*v, member + ".GetCoin");
    return entry;
}

// Fills each field from the member of the same name, when there is one.
struct ReadVisitor {
    const nrbf::Document& doc;
    const nrbf::ClassObject& root;
    int matched = 0;

    template <class Field>
    void operator()(const char* name, Field& field) {
        const Value* value = root.Find(name);
        if (!value) return;
        // Counts members found by name, even a null list; FromGraph uses it to reject foreign
        // graphs.
        ++matched;
        Assign(name, *value, field);
    }

    void Assign(const std::string& name, const Value& value, int64_t& field) { field = ToInt<int64_t>(value, name); }
    void Assign(const std::string& name, const Value& value, int32_t& field) { field = ToInt<int32_t>(value, name); }
    void Assign(const std::string& name, const Value& value, bool& field) {
        if (!value.IsBoolean()) NotARecord(name, "is not a boolean");
        field = value.AsBoolean();
    }

    void Assign(const std::string& name, const Value& value, IntList& field) {
        if (value.IsNull()) return field.reset();
        std::vector<int32_t> list;
        for (const Value& item : ListItems(doc, value, name)) list.push_back(ToInt<int32_t>(item, name + " item"));
        field = std::move(list);
    }

    void Assign(const std::string& name, const Value& value, CoinDataList& field) {
        if (value.IsNull()) return field.reset();
        std::vector<AreaCoinData> list;
        for (const Value& item : ListItems(doc, value, name)) {
            // A null slot inside the list carries no payment; the game never writes one.
            if (item.IsNull()) continue;
            // A reference to anything but a class object rejects the record, whereas a null slot
            // only shortens the list: three slots with one null give two entries.
            const auto* entry = doc.Resolve<nrbf::ClassObject>(item);
            if (!entry) NotARecord(name, "holds an item that is not an AreaCoinData");
            list.push_back(ToAreaCoinData(*entry, name));
        }
        field = std::move(list);
    }
};

}  // namespace

nrbf::Document ToGraph(const UserData& data) {
    const Classes& classes = ClassesOfRecord();
    nrbf::Document doc;
    doc.libraries.emplace(kLibrary, LibraryName);
    WriteVisitor visitor{doc, classes, {}};
    data.Fields(visitor);
    // Last, because its values hold the ids that the earlier Add calls returned. The values are
    // moved out, so the visitor is spent.
    doc.rootId = doc.Add(nrbf::ClassObject{classes.userData, std::move(visitor.values)});
    return doc;
}

UserData FromGraph(const nrbf::Document& graph) {
    const auto* root = graph.Get<nrbf::ClassObject>(graph.rootId);
    if (!root) throw UserDataFormatError("save file: not a player record: the top object is not a class");
    // A member the graph lacks leaves its field at the zero value set here. If the visitor throws,
    // the caller gets no partly filled record.
    UserData data;
    ReadVisitor visitor{graph, *root};
    data.Fields(visitor);
    // One matching member is enough; without this check an unrelated object would load as an
    // all-zero record.
    if (visitor.matched == 0)
        throw UserDataFormatError("save file: not a player record: class " + root->info->name +
                                  " has none of the record's members");
    return data;
}

}  // namespace UserDataGraph
