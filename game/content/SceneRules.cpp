/*
 * Checks, on the JSON alone, that a farm scene can be played through: pads, hire pads, guide
 * steps, section lists, rooms and openers have to agree with each other. The scene is first
 * flattened into an index by object id, and the rules then look up components and parents there,
 * sending each violation to the problem callback without stopping. The order matters, as later
 * rules reuse the pads, the guide targets and the item list gathered by earlier ones. A scene
 * without an AreaManager ends after the hire pads, and one without pads ends after the guide's
 * targets and hints.
 */
#include "game/content/SceneRules.h"

#include <map>

namespace {

using Json = nlohmann::json;

// Each object of the scene by id, with its parent and components; objects placed from a template
// count with the template entry's id and no components of their own.
struct Index {
    // object points into the caller's JSON, so the scene must stay alive and unchanged while the
    // index is in use. An empty parent marks an object with no indexed object above it.
    struct Entry {
        const Json* object = nullptr;
        std::string parent;
        std::string name;
    };
    std::map<std::string, Entry> byId;
    // Ids in document order, a parent before its children. Rules that report per object walk this
    // list, so problems come out in the order of the file.
    std::vector<std::string> order;

    void Add(const Json& object, const std::string& parent) {
        if (!object.is_object()) return;
        std::string id = object.value("id", "");
        if (!id.empty()) {
            byId[id] = {&object, parent, object.value("name", object.value("template", id))};
            order.push_back(id);
        }
        // An object without an id is not indexed, but its children are: they are attached to the
        // nearest ancestor that has one. With A holding a nameless group that holds B, the parent
        // of B is A.
        if (auto children = object.find("children"); children != object.end() && children->is_array())
            for (const auto& child : *children) Add(child, id.empty() ? parent : id);
    }

    // Returns the first component of that type, or null when the id is unknown or the object has
    // none, so callers can pass ids straight from a scene field.
    const Json* Component(const std::string& id, const std::string& type) const {
        auto it = byId.find(id);
        if (it == byId.end()) return nullptr;
        const Json& object = *it->second.object;
        auto components = object.find("components");
        if (components == object.end() || !components->is_array()) return nullptr;
        for (const auto& c : *components)
            if (c.is_object() && c.value("type", "") == type) return &c;
        return nullptr;
    }

    bool Has(const std::string& id, std::initializer_list<const char*> types) const {
        for (const char* type : types)
            if (Component(id, type)) return true;
        return false;
    }

    // The object and its ancestors, nearest first.
    std::vector<std::string> Lineage(std::string id) const {
        std::vector<std::string> chain;
        // Ends at the top, where the parent is empty, or at an id the scene does not hold; an
        // unknown starting id gives an empty chain.
        while (!id.empty() && byId.count(id)) {
            chain.push_back(id);
            id = byId.at(id).parent;
        }
        return chain;
    }

    std::string Where(const std::string& file, const std::string& id) const {
        auto it = byId.find(id);
        // An id that is not in the scene is printed bare, since there is no name to show.
        return file + ": " + (it == byId.end() ? id : it->second.name + " (" + id + ")");
    }
};

// Reads a field as a list of object ids. A missing field or one that is not an array gives an
// empty list, and entries that are not strings are left out, so positions in the result count
// strings.
std::vector<std::string> Ids(const Json& component, const char* field) {
    std::vector<std::string> ids;
    if (!component.contains(field) || !component[field].is_array()) return ids;
    for (const auto& v : component[field])
        if (v.is_string()) ids.push_back(v.get<std::string>());
    return ids;
}

// Gives "" both for a missing field and for one that is not a string; callers treat that as no
// reference.
std::string Id(const Json& component, const char* field) {
    return component.contains(field) && component[field].is_string() ? component[field].get<std::string>() : "";
}

// 20 passes; 0, -10, 25, the fraction type 20.0, the string "20" and null do not. The type is
// tested first because get would throw on a string or null.
bool PositiveTen(const Json& value) {
    return value.is_number_integer() && value.get<int64_t>() > 0 && value.get<int64_t>() % 10 == 0;
}

// Plot kinds that workers harvest; the chicken pen's timer (ChickenItem) is not one of them.
const std::initializer_list<const char*> kPlotKinds = {"CropItem", "ChickenSectionItem", "MilkItem"};
// Components that make an object a valid guide target. GuideArea is left out because it counts
// just together with a GoldSpawner and is tested separately.
const std::initializer_list<const char*> kGuidedKinds = {
    "UnlockArea",     "CropItem",    "ChickenSectionItem", "MilkItem",     "ChickenItem", "GrassItem",
    "ProductionItem", "ShelvesItem", "GoldSpawner",        "CashDeskItem", "EmployItem"};

}  // namespace

void CheckSceneRules(const SceneRulesInput& in,
                     const std::function<void(const std::string&, const std::string&)>& problem) {
    Index index;
    if (auto objects = in.scene->find("objects"); objects != in.scene->end() && objects->is_array())
        for (const auto& object : *objects) index.Add(object, "");

    const Json* areas = nullptr;
    std::string areasId;
    // With several AreaManagers the last one in document order is used. areas stays null when
    // there is none.
    for (const auto& id : index.order)
        if (const Json* c = index.Component(id, "AreaManager")) areas = c, areasId = id;
    std::vector<std::string> pads;
    for (const auto& id : index.order)
        if (index.Component(id, "UnlockArea")) pads.push_back(id);

    // Pads against the pad order.
    std::map<int64_t, std::vector<std::string>> padsByArea;
    for (const auto& id : pads) {
        const Json& pad = *index.Component(id, "UnlockArea");
        const std::string where = index.Where(in.file, id) + ".UnlockArea";
        // A missing price reads as null, which fails the test and is printed as null in the
        // message.
        if (!PositiveTen(pad.value("int_needCoin", Json())))
            problem(where,
                    "int_needCoin " + pad.value("int_needCoin", Json()).dump() + " is not a positive multiple of 10");
        if (Id(pad, "Go_Fac").empty()) problem(where, "Go_Fac names no facility");
        // Locking hides only Go_Fac, so a second facility shown at start is open before it is paid.
        if (std::string second = Id(pad, "Go_FacOne");
            !second.empty() && index.byId.count(second) && index.byId.at(second).object->value("active", true))
            problem(where, "Go_FacOne " + second + " starts shown; it would be open before the pad is paid");
        // A pad without int_areaId is filed under area 0 and then compared with the pad order like
        // the others.
        padsByArea[pad.value("int_areaId", int64_t{0})].push_back(id);
    }
    if (!pads.empty() && in.padOrder) {
        // Counts how often each area occurs: the order 1, 2, 2 gives 1 once and 2 twice, and area
        // 2 is reported.
        std::map<int64_t, int> listed;
        for (int id : *in.padOrder) ++listed[id];
        const std::string row = "Configs/ConfUnlockData/ConfUnlockData1";
        for (const auto& [area, count] : listed) {
            if (count > 1)
                problem(row, "area " + std::to_string(area) + " is listed " + std::to_string(count) + " times");
            auto it = padsByArea.find(area);
            if (it == padsByArea.end()) problem(row, "area " + std::to_string(area) + " has no pad in " + in.file);
        }
        // The same comparison from the other side: pads sharing an area, and pads whose area the
        // row leaves out. Each pad concerned gets its own line, so it can be found in the scene.
        for (const auto& [area, ids] : padsByArea) {
            if (ids.size() > 1)
                for (const auto& id : ids)
                    problem(index.Where(in.file, id), "area id " + std::to_string(area) + " is shared by " +
                                                          std::to_string(ids.size()) + " pads");
            if (!listed.count(area))
                for (const auto& id : ids)
                    problem(index.Where(in.file, id),
                            "area id " + std::to_string(area) + " is not in config row 1, so the pad never opens");
        }
        // Compares plain totals, so three ids for four pads are reported. Repeated ids count here
        // too; the loop over listed has already named them.
        if (in.padOrder->size() < pads.size())
            problem(row, std::to_string(in.padOrder->size()) + " ids for " + std::to_string(pads.size()) + " pads");
    }
    if (areas) {
        std::set<std::string> listedPads;
        for (const auto& id : Ids(*areas, "List_UnlockAreas")) listedPads.insert(id);
        for (const auto& id : pads)
            if (!listedPads.count(id))
                problem(index.Where(in.file, id), "pad is missing from List_UnlockAreas of " + areasId);
    }

    // Cashier hire pads: four level prices, five checkout times.
    for (const auto& id : index.order) {
        const Json* hire = index.Component(id, "EmployItem");
        if (!hire) continue;
        const std::string where = index.Where(in.file, id) + ".EmployItem";
        // A missing list reads as empty and is reported as having 0 prices. The prices present are
        // still tested one by one, even when their number is wrong.
        const Json prices = hire->value("List_NeedCoin", Json::array());
        if (prices.size() != 4)
            problem(where, "List_NeedCoin needs 4 level prices, has " + std::to_string(prices.size()));
        for (size_t i = 0; i < prices.size(); ++i)
            if (!PositiveTen(prices[i]))
                problem(where, "List_NeedCoin[" + std::to_string(i) + "] " + prices[i].dump() +
                                   " is not a positive multiple of 10");
        if (hire->value("List_WaitTime", Json::array()).size() != 5)
            problem(where, "List_WaitTime needs 5 checkout times (levels 0 to 4)");
    }

    // The remaining rules all start from the AreaManager's lists, so without one there is nothing
    // to compare.
    if (!areas) return;
    const std::string areasWhere = index.Where(in.file, areasId) + ".AreaManager";

    // The guide: targets exist and carry something whose step can complete.
    const auto targets = Ids(*areas, "List_GuideTrans");
    for (size_t i = 0; i < targets.size(); ++i) {
        const std::string& t = targets[i];
        const std::string step = "List_GuideTrans[" + std::to_string(i) + "]";
        if (!index.byId.count(t)) {
            problem(areasWhere, step + " names no object \"" + t + "\"");
            // The tests below describe components of the target, which an unknown id does not
            // have.
            continue;
        }
        // A guide area passes with a GoldSpawner on the same object. Any other target needs one of
        // kGuidedKinds, so an object with neither falls to the second message.
        if (index.Component(t, "GuideArea") && !index.Component(t, "GoldSpawner"))
            problem(index.Where(in.file, t), step + ": a guide area without a coin pile never completes its step");
        else if (!index.Has(t, kGuidedKinds) && !index.Component(t, "GuideArea"))
            problem(index.Where(in.file, t), step + ": carries nothing the guide can lead to");
    }
    const Json texts = areas->value("List_GuideText", Json::array());
    // Fewer hints than steps are accepted; a surplus hint would belong to no step.
    if (texts.size() > targets.size()) problem(areasWhere, "List_GuideText has more hints than the guide has steps");
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i].is_string() && !in.textKeys->count(texts[i].get<std::string>()))
            problem(areasWhere, "List_GuideText[" + std::to_string(i) + "] \"" + texts[i].get<std::string>() +
                                    "\" has no row in the language table");
    // Test farms without pads open everything at start and may keep two shelves of a product;
    // the rest holds for scenes that are played from a new record.
    if (pads.empty()) return;
    {
        std::set<std::string> guided(targets.begin(), targets.end());
        std::vector<std::string> padSteps;
        // The guide's steps reduced to pads, in guide order. Steps for plots, shelves or coins may
        // lie between them without disturbing the comparison below.
        for (const auto& t : targets)
            if (index.Component(t, "UnlockArea")) padSteps.push_back(t);
        for (const auto& id : pads)
            if (!guided.count(id))
                problem(index.Where(in.file, id), "pad is never a guide target, so it can never be paid");
        // Pads open in config order and only the guide's current pad takes coins, so the guide
        // must present the pads in that order.
        if (in.padOrder) {
            std::vector<std::string> configured;
            // Turns the configured areas into pad ids. An area with no pad or with several has no
            // single id to compare and is left out; the pad checks above have reported it.
            for (int area : *in.padOrder)
                if (auto it = padsByArea.find(area); it != padsByArea.end() && it->second.size() == 1)
                    configured.push_back(it->second[0]);
            // Compares up to the shorter list; a pad the guide leaves out was reported by the loop
            // before.
            for (size_t i = 0; i < padSteps.size() && i < configured.size(); ++i)
                if (padSteps[i] != configured[i]) {
                    problem(areasWhere, "the guide's pad number " + std::to_string(i + 1) + " is " + padSteps[i] +
                                            " but config row 1 opens " + configured[i] + " there");
                    // One misplaced pad shifts those after it, so only the first difference is
                    // told: with A, B, C configured and A, C, B guided, that is pad number 2.
                    break;
                }
        }
    }

    // Sections: every plot, machine and shelf in exactly one list; one shelf per product in a
    // section (workers stock only the nearest shelf of a product, so a second one would starve);
    // every section's crop has a machine and a shelf there.
    const char* sectionLists[3][3] = {{"List_CropItem", "List_ProductionItem", "List_ShelvesItem"},
                                      {"List_CropItemTwo", "List_ProductionItemTwo", "List_ShelvesItemTwo"},
                                      {"List_CropItemThree", "List_ProductionItemThree", "List_ShelvesItemThree"}};
    std::map<std::string, std::vector<std::string>> memberships;
    // An id entered twice in one list is recorded twice, so that is reported as well as an id in
    // two different lists.
    for (int s = 0; s < 3; ++s)
        for (const char* list : sectionLists[s])
            for (const auto& id : Ids(*areas, list)) memberships[id].push_back(list);
    std::vector<std::string> items;
    // The plots, machines and shelves of the whole scene. The opener check at the end walks the
    // same list.
    for (const auto& id : index.order)
        if (index.Has(id, kPlotKinds) || index.Has(id, {"ProductionItem", "ShelvesItem"})) items.push_back(id);
    for (const auto& id : items) {
        // operator[] creates an empty entry for an id that no list holds, which gives the size 0
        // for the first message.
        const auto& in_lists = memberships[id];
        if (in_lists.size() != 1)
            problem(index.Where(in.file, id), in_lists.empty()
                                                  ? "is in no section list"
                                                  : "is in " + std::to_string(in_lists.size()) + " section lists");
    }
    for (int s = 0; s < 3; ++s) {
        const std::string section = "section " + std::to_string(s + 1);
        // Product id to the first shelf listed for it in this section. Shelves are gathered before
        // the plots are read, because each plot looks its product up here.
        std::map<int64_t, std::string> shelfOf;
        std::set<int64_t> grown;
        for (const auto& id : Ids(*areas, sectionLists[s][2]))
            if (const Json* shelf = index.Component(id, "ShelvesItem")) {
                const int64_t product = shelf->value("ProductID", int64_t{0});
                // emplace keeps the first shelf: with S1 and S2 both for product 3, S2 is reported
                // and the message names S1.
                if (auto [it, fresh] = shelfOf.emplace(product, id); !fresh)
                    problem(index.Where(in.file, id), section + " already has " + it->second + " for product " +
                                                          std::to_string(product) +
                                                          "; workers stock only the nearest, so this one would starve");
            }
        for (const auto& id : Ids(*areas, sectionLists[s][0])) {
            const Json* plot = nullptr;
            for (const char* kind : kPlotKinds)
                if (!plot) plot = index.Component(id, kind);
            // List entries that carry no plot component have no crop to compare and are passed
            // over here.
            if (!plot) continue;
            const int64_t crop = plot->value("ID", int64_t{0});
            // Recorded before the exception below, so a shelf for product 11 would still count as
            // having a plot.
            grown.insert(crop);
            // A unit no machine takes (grass) goes to the trough, not to a shelf.
            if (crop == 11) continue;
            if (!shelfOf.count(crop))
                problem(index.Where(in.file, id), section + " has no shelf for product " + std::to_string(crop) +
                                                      ", so its workers cannot sell this harvest");
        }
        // The opposite direction: a shelf whose product no plot of the same section grows. A plot
        // in another section does not help, as grown is refilled per section.
        for (const auto& [product, id] : shelfOf)
            if (!grown.count(product))
                problem(index.Where(in.file, id), "no plot of " + section + " grows product " +
                                                      std::to_string(product) +
                                                      ", so its workers never stock this shelf");
    }

    // Rooms: customers find a shelf or desk only through the room registry, one room each.
    for (const auto& id : index.order) {
        const Json* rooms = index.Component(id, "GameSceneManager");
        if (!rooms) continue;
        std::map<std::string, int> inRooms;
        // Each field except type is read as a room list, so a new room needs no change here. Ids
        // gives nothing for fields that are not arrays.
        for (auto it = rooms->begin(); it != rooms->end(); ++it)
            if (it.key() != "type")
                for (const auto& member : Ids(*rooms, it.key().c_str())) ++inRooms[member];
        for (const auto& item : index.order) {
            if (!index.Has(item, {"ShelvesItem", "CashDeskItem"})) continue;
            // Looks before reading, so shelves and desks in no room are not added to the map with
            // a count of 0.
            const int count = inRooms.count(item) ? inRooms[item] : 0;
            if (count != 1)
                problem(index.Where(in.file, item), count == 0 ? "is in no room list, so no customer comes to it"
                                                               : "is in " + std::to_string(count) + " room lists");
            if (const Json* desk = index.Component(item, "CashDeskItem"); desk && Id(*desk, "EmployItem").empty())
                problem(index.Where(in.file, item), "has no EmployItem, so no cashier can be hired for it");
        }
    }

    // Openers: a pad (its facility or an ancestor of it) or the start-up opener, exactly one each.
    std::map<std::string, int> openers;
    for (const auto& id : pads) {
        const Json& pad = *index.Component(id, "UnlockArea");
        // Both facilities of a pad count as opened by it. A pad naming the same object in both
        // fields counts as two openers.
        for (const char* field : {"Go_Fac", "Go_FacOne"})
            if (std::string fac = Id(pad, field); !fac.empty()) ++openers[fac];
    }
    for (const auto& id : index.order)
        if (const Json* start = index.Component(id, "StartUnlocked"))
            for (const char* list : {"List_Crops", "List_Productions", "List_Shelves"})
                for (const auto& item : Ids(*start, list)) ++openers[item];
    for (const auto& id : items) {
        int count = 0;
        // Opening an object also opens what lies beneath it, so the counts of the item and its
        // ancestors are added up. If a pad opens group G, plot P inside G has one opener; if P is
        // also in List_Crops it has two and is reported.
        for (const auto& up : index.Lineage(id)) count += openers.count(up) ? openers[up] : 0;
        if (count != 1)
            problem(index.Where(in.file, id), count == 0 ? "nothing opens it (no pad and no start-up opener)"
                                                         : "is opened by " + std::to_string(count) + " openers");
    }
}
