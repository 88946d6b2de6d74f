#include "engine/content/SceneLoader.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/app/Log.h"
#include "engine/app/Resources.h"
#include "engine/content/ComponentRegistry.h"

namespace engine {
namespace {

struct Pending {
    GameObject* object;
    const Json* json;
    std::string where;
};

const Json& Member(const Json& object, const char* name) {
    static const Json none;
    auto it = object.find(name);
    return it == object.end() ? none : *it;
}

std::string ReadString(const Json& object, const char* name, const std::string& fallback, const std::string& where) {
    const Json& v = Member(object, name);
    if (v.is_null()) return fallback;
    if (!v.is_string()) ThrowFieldType(where + "." + name, "a string");
    return v.get<std::string>();
}

void ReadLook(const Json& json, Look& look, const FieldPath& where) {
    if (json.is_null()) return;
    if (!json.is_object()) ThrowFieldType(where, "an object");
    RefResolver none;
    if (json.contains("mesh")) FieldFromJson(json["mesh"], look.mesh, none, FieldPath(where, "mesh"));
    if (json.contains("color")) {
        Color c = ColorFromJson(json["color"], FieldPath(where, "color"));
        look.color = ColorToHex(c);
    }
    if (json.contains("size")) FieldFromJson(json["size"], look.size, none, FieldPath(where, "size"));
    if (json.contains("label")) FieldFromJson(json["label"], look.label, none, FieldPath(where, "label"));
    if (json.contains("model")) FieldFromJson(json["model"], look.model, none, FieldPath(where, "model"));
}

Json WriteLook(const Look& look) {
    Json json{{"mesh", look.mesh}, {"color", look.color}, {"size", FieldToJson(look.size)}, {"label", look.label}};
    if (!look.model.empty()) json["model"] = look.model;
    return json;
}

// What copying a template does with each of its objects, read out of its text once: the name,
// tag, pose and look to give the object and the component types to add. Copies made from a plan
// are the same as copies built from the text: the first reads the fields from the text and keeps
// what it read (references inside the copy as places in it), later ones take that over, and
// references to objects outside the copy are looked up every time. Only a text that was copied
// once without a content error gets a plan, so a plan meets no content mistake but those that
// depend on where the copy goes (how deep it nests, what an outside reference finds).
struct ComponentPlan {
    const ComponentRegistry::Entry* registered;
    const Json* fields;
    std::string where;
    mutable FieldOrder order;  // written by the first copy made from the plan
    // The entry that reads the fields, found by the type the first copy's component has.
    mutable const std::type_info* readType = nullptr;
    mutable const ComponentRegistry::Entry* reader = nullptr;
};

struct ObjectPlan {
    int parent = -1;  // the index of the parent among the plan's objects; -1 for the root
    std::string name;
    std::string tag;
    std::string where;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<std::string> id;
    std::optional<uint64_t> instanceId;
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
    std::optional<Vector3> eulerAngles;
    std::optional<Vector3> scale;
    Look look;
    std::vector<ComponentPlan> components;
};

struct TemplatePlan {
    std::vector<ObjectPlan> objects;  // in creation order: each object before its children
};

// A template's parsed text and what copying it needs, worked out once: templates are copied many
// times a run (a customer at every spawn), so each is parsed once and kept while the text it came
// from stays the same. Builders point into the document while they work, so a holder keeps it
// alive even if the text is replaced meanwhile.
struct ParsedTemplate {
    explicit ParsedTemplate(Json parsed) : document(std::move(parsed)) {}
    const Json document;
    bool copied = false;  // one copy was built from it without a content error
    std::unique_ptr<const TemplatePlan> plan;
    uint64_t planRegistry = 0;  // the component registry's generation the plan was made for
    bool planTried = false;
};

std::shared_ptr<ParsedTemplate> TemplateDocument(const std::string& name) {
    struct Parsed {
        std::string text;
        std::shared_ptr<ParsedTemplate> parsed;
    };
    static std::unordered_map<std::string, Parsed> parsed;
    const std::string path = "Templates/" + name;
    const std::string& text = Resources::LoadText(path);
    auto it = parsed.find(path);
    if (it != parsed.end() && it->second.text == text) return it->second.parsed;
    std::shared_ptr<ParsedTemplate> document;
    try {
        document = std::make_shared<ParsedTemplate>(Json::parse(text));
    } catch (const Json::exception& e) {  // a syntax error, or a number beyond a double
        throw ContentError(path + ": " + e.what());
    }
    parsed[path] = Parsed{text, document};
    return document;
}

// Bounds of one load, so that hostile content gives an error instead of a stack overflow or
// unbounded memory: how deep objects may nest (children, parents by id and templates placed in
// templates all count), and how many objects one load may create (templates that place each
// other twice at every level would otherwise multiply).
constexpr int kMaxNesting = 64;
constexpr size_t kMaxObjectsPerLoad = 100000;

// What the load in progress has used so far; a load started from a creation hook during another
// gets its own (LoadScope).
struct LoadState {
    size_t objects = 0;
    std::vector<std::string> templates;  // the chain of templates being built, outermost first
};
LoadState* currentLoad = nullptr;

class LoadScope {
public:
    LoadScope() : previous_(currentLoad) { currentLoad = &state_; }
    ~LoadScope() { currentLoad = previous_; }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

private:
    LoadState state_;
    LoadState* previous_;
};

// Levels above the object, counting at most up to one past the bound.
int Depth(const GameObject& object) {
    int depth = 0;
    for (const Transform* t = object.transform().parent(); t && depth <= kMaxNesting; t = t->parent()) ++depth;
    return depth;
}

// Adds an object of a template and its children; false where only a full build will do (a
// template placed inside).
bool AddToPlan(const Json& json, int parent, const std::string& source, TemplatePlan& plan) {
    if (!json.is_object() || json.contains("template")) return false;
    ObjectPlan o;
    o.parent = parent;
    o.name = ReadString(json, "name", "GameObject", source);
    o.where = source + ": object \"" + o.name + "\"";
    o.tag = ReadString(json, "tag", "Untagged", o.where);
    if (const Json& layer = Member(json, "layer"); !layer.is_null()) {
        if (!layer.is_number_integer()) return false;
        o.layer = layer.get<int>();
    }
    if (const Json& active = Member(json, "active"); !active.is_null()) {
        if (!active.is_boolean()) return false;
        o.active = active.get<bool>();
    }
    if (const Json& id = Member(json, "id"); !id.is_null()) {
        if (!id.is_string()) return false;
        o.id = id.get<std::string>();
    }
    if (const Json& original = Member(json, "instanceId"); original.is_number_integer())
        o.instanceId = original.get<uint64_t>();
    const RefResolver none;
    const FieldPath path(o.where);
    Vector3 v;
    if (const Json& p = Member(json, "position"); !p.is_null()) {
        FieldFromJson(p, v, none, FieldPath(path, "position"));
        o.position = v;
    }
    if (const Json& q = Member(json, "rotationQ"); !q.is_null()) {
        if (!q.is_array() || q.size() != 4) return false;
        o.rotation = Quaternion(q[0].get<float>(), q[1].get<float>(), q[2].get<float>(), q[3].get<float>());
    } else if (const Json& r = Member(json, "rotation"); !r.is_null()) {
        FieldFromJson(r, v, none, FieldPath(path, "rotation"));
        o.eulerAngles = v;
    }
    if (const Json& sc = Member(json, "scale"); !sc.is_null()) {
        FieldFromJson(sc, v, none, FieldPath(path, "scale"));
        o.scale = v;
    }
    ReadLook(Member(json, "look"), o.look, FieldPath(path, "look"));
    if (const Json& list = Member(json, "components"); !list.is_null()) {
        if (!list.is_array()) return false;
        for (const Json& entry : list) {
            const std::string type = ReadString(entry, "type", "", o.where);
            const auto* registered = ComponentRegistry::FindByName(type);
            if (!registered) return false;
            o.components.push_back({registered, &entry, o.where + "." + type, {}, nullptr, nullptr});
        }
    }
    const Json& children = Member(json, "children");
    if (!children.is_null() && !children.is_array()) return false;
    const int self = static_cast<int>(plan.objects.size());
    plan.objects.push_back(std::move(o));
    if (children.is_array())
        for (const Json& child : children)
            if (!AddToPlan(child, self, source, plan)) return false;
    return true;
}

// The plan of a template that was copied once, made on first use after that; null where there
// is none.
const TemplatePlan* PlanOf(ParsedTemplate& parsed, const std::string& source) {
    if (!parsed.copied) return nullptr;
    if (parsed.planTried && parsed.planRegistry == ComponentRegistry::generation()) return parsed.plan.get();
    parsed.planTried = true;
    parsed.planRegistry = ComponentRegistry::generation();
    parsed.plan.reset();
    auto plan = std::make_unique<TemplatePlan>();
    try {
        if (AddToPlan(parsed.document, -1, source, *plan)) parsed.plan = std::move(plan);
    } catch (const std::exception&) {
        // Left to the full build, which reports it.
    }
    return parsed.plan.get();
}

class Builder {
public:
    Builder(World& world, std::string source) : world_(world), source_(std::move(source)) { refs_.world = &world; }

    // Pass 1: objects and their hierarchy.
    GameObject& CreateTree(const Json& json, GameObject* parent) {
        if (!json.is_object()) throw ContentError(source_ + ": an object entry is not a JSON object");
        if (parent && Depth(*parent) >= kMaxNesting)
            throw ContentError(source_ + ": objects under \"" + parent->name() + "\" nest deeper than " +
                               std::to_string(kMaxNesting) + " levels");
        if (currentLoad && ++currentLoad->objects > kMaxObjectsPerLoad)
            throw ContentError(source_ + ": one load would create more than " + std::to_string(kMaxObjectsPerLoad) +
                               " objects");
        if (json.contains("template")) return CreateFromTemplate(json, parent);
        const std::string name = ReadString(json, "name", "GameObject", source_);
        const std::string where = source_ + ": object \"" + name + "\"";
        GameObject& object = world_.CreateObject(name, parent);
        object.SetTag(ReadString(json, "tag", "Untagged", where));
        if (const Json& layer = Member(json, "layer"); !layer.is_null()) {
            if (!layer.is_number_integer()) ThrowFieldType(where + ".layer", "a whole number");
            object.SetLayer(layer.get<int>());
        }
        if (const Json& active = Member(json, "active"); !active.is_null()) {
            if (!active.is_boolean()) ThrowFieldType(where + ".active", "true or false");
            object.SetActive(active.get<bool>());
        }
        if (const Json& id = Member(json, "id"); !id.is_null()) {
            if (!id.is_string()) ThrowFieldType(where + ".id", "a string");
            if (!refs_.byLocalId.emplace(id.get<std::string>(), &object).second)
                throw ContentError(where + ": id \"" + id.get<std::string>() + "\" is used twice");
        }
        if (const Json& original = Member(json, "instanceId"); original.is_number_integer())
            refs_.remap[original.get<uint64_t>()] = &object;
        ReadPose(json, object, where);
        const FieldPath objectPath(where);
        ReadLook(Member(json, "look"), object.look, FieldPath(objectPath, "look"));
        pending_.push_back({&object, &json, where});
        if (const Json& children = Member(json, "children"); !children.is_null()) {
            if (!children.is_array()) ThrowFieldType(where + ".children", "a list");
            for (const Json& child : children) CreateTree(child, &object);
        }
        return object;
    }

    // Objects of a flat list name their parent by id.
    void LinkParents() {
        for (const auto& p : pending_) {
            const Json& parent = Member(*p.json, "parent");
            if (parent.is_null()) continue;
            GameObject* target = refs_.Resolve(parent, p.where + ".parent");
            if (!target) continue;
            try {
                p.object->transform().SetParent(&target->transform(), false);
            } catch (const std::logic_error& e) {
                // An object under itself or under one of its own children.
                throw ContentError(p.where + ".parent: " + e.what());
            }
        }
        for (const auto& p : pending_)
            if (Depth(*p.object) > kMaxNesting)
                throw ContentError(p.where + ": nests deeper than " + std::to_string(kMaxNesting) +
                                   " levels (through its parent links)");
    }

    // Passes 2 and 3: components exist before any field is read, so references can name them.
    void AddComponentsAndFields() {
        std::vector<std::pair<Component*, Pending>> added;
        for (const auto& p : pending_) {
            const Json& list = Member(*p.json, "components");
            if (list.is_null()) continue;
            if (!list.is_array()) ThrowFieldType(p.where + ".components", "a list");
            for (const Json& entry : list) {
                const std::string type = ReadString(entry, "type", "", p.where);
                const auto* registered = ComponentRegistry::FindByName(type);
                if (!registered) throw ContentError(p.where + ": unknown component type \"" + type + "\"");
                added.push_back({&registered->add(*p.object), {p.object, &entry, p.where + "." + type}});
            }
        }
        for (auto& [component, p] : added) {
            const auto* registered = ComponentRegistry::FindByType(typeid(*component));
            JsonReadVisitor visitor(*p.json, refs_, p.where);
            registered->read(*component, visitor);
            for (const std::string& key : visitor.Unused())
                Log::Warn("Content", p.where + " has no field \"" + key + "\"; ignored");
        }
    }

    // A copy of a template from its plan: the same objects, in the same order, with the same
    // checks of nesting and size, as CreateTree and AddComponentsAndFields make from the text.
    GameObject& BuildFromPlan(const TemplatePlan& plan, GameObject* parent) {
        std::vector<GameObject*> made;
        made.reserve(plan.objects.size());
        for (const ObjectPlan& o : plan.objects) {
            GameObject* under = o.parent < 0 ? parent : made[static_cast<size_t>(o.parent)];
            if (under && Depth(*under) >= kMaxNesting)
                throw ContentError(source_ + ": objects under \"" + under->name() + "\" nest deeper than " +
                                   std::to_string(kMaxNesting) + " levels");
            if (currentLoad && ++currentLoad->objects > kMaxObjectsPerLoad)
                throw ContentError(source_ + ": one load would create more than " + std::to_string(kMaxObjectsPerLoad) +
                                   " objects");
            GameObject& object = world_.CreateObject(o.name, under);
            object.SetTag(o.tag);
            if (o.layer) object.SetLayer(*o.layer);
            if (o.active) object.SetActive(*o.active);
            if (o.id && !refs_.byLocalId.emplace(*o.id, &object).second)
                throw ContentError(o.where + ": id \"" + *o.id + "\" is used twice");
            if (o.instanceId) refs_.remap[*o.instanceId] = &object;
            Transform& t = object.transform();
            if (o.position) t.SetLocalPosition(*o.position);
            if (o.rotation) t.SetLocalRotation(*o.rotation);
            else if (o.eulerAngles) t.SetLocalEulerAngles(*o.eulerAngles);
            if (o.scale) t.SetLocalScale(*o.scale);
            object.look = o.look;
            made.push_back(&object);
        }
        refs_.made = &made;
        std::vector<std::pair<Component*, const ComponentPlan*>> added;
        for (size_t i = 0; i < plan.objects.size(); ++i)
            for (const ComponentPlan& c : plan.objects[i].components)
                added.push_back({&c.registered->add(*made[i]), &c});
        for (const auto& [component, c] : added) {
            const std::type_info& type = typeid(*component);
            if (c->readType != &type) {
                c->reader = ComponentRegistry::FindByType(type);
                c->readType = &type;
            }
            JsonReadVisitor visitor(*c->fields, refs_, c->where, &c->order);
            c->reader->read(*component, visitor);
            for (const std::string& key : visitor.Unused())
                Log::Warn("Content", c->where + " has no field \"" + key + "\"; ignored");
        }
        refs_.made = nullptr;
        return *made.front();
    }

private:
    // {"template": "Player", "id": "player", "name": ..., "position": ..., "rotation": ..., "active": ...}
    // places a copy of a template in a file. The template is built on its own, with its own ids;
    // the entry's id names the copy's root, and the entry's pose, name, tag and active flag apply.
    GameObject& CreateFromTemplate(const Json& json, GameObject* parent) {
        const std::string name = ReadString(json, "template", "", source_);
        const std::string where = source_ + ": template entry \"" + name + "\"";
        const std::shared_ptr<const ParsedTemplate> document = TemplateDocument(name);
        const Json& root = document->document;
        if (!root.is_object()) throw ContentError("Templates/" + name + ": a template is one object");
        GameObject* built = nullptr;
        {
            std::vector<std::string>* chain = currentLoad ? &currentLoad->templates : nullptr;
            if (chain && std::find(chain->begin(), chain->end(), name) != chain->end()) {
                std::string path;
                for (const auto& t : *chain) path += t + " > ";
                throw ContentError(where + ": template \"" + name + "\" places itself (" + path + name + ")");
            }
            if (chain) chain->push_back(name);
            struct Pop {
                std::vector<std::string>* chain;
                ~Pop() {
                    if (chain) chain->pop_back();
                }
            } pop{chain};
            Builder inner(world_, "Templates/" + name);
            built = &inner.CreateTree(root, parent);
            inner.AddComponentsAndFields();
        }
        GameObject& copy = *built;
        if (json.contains("name")) copy.SetName(ReadString(json, "name", copy.name(), where));
        if (json.contains("tag")) copy.SetTag(ReadString(json, "tag", copy.tag(), where));
        if (const Json& active = Member(json, "active"); !active.is_null()) {
            if (!active.is_boolean()) ThrowFieldType(where + ".active", "true or false");
            copy.SetActive(active.get<bool>());
        }
        ReadPose(json, copy, where);
        if (const Json& id = Member(json, "id"); !id.is_null()) {
            if (!id.is_string()) ThrowFieldType(where + ".id", "a string");
            if (!refs_.byLocalId.emplace(id.get<std::string>(), &copy).second)
                throw ContentError(where + ": id \"" + id.get<std::string>() + "\" is used twice");
        }
        // Only "parent" is read from the entry later; it has no components of its own.
        entries_.push_back(std::make_unique<Json>(Json{{"parent", Member(json, "parent")}}));
        pending_.push_back({&copy, entries_.back().get(), where});
        return copy;
    }

    void ReadPose(const Json& json, GameObject& object, const std::string& where) {
        Transform& t = object.transform();
        const FieldPath path(where);
        Vector3 v;
        if (const Json& p = Member(json, "position"); !p.is_null()) {
            FieldFromJson(p, v, refs_, FieldPath(path, "position"));
            t.SetLocalPosition(v);
        }
        if (const Json& q = Member(json, "rotationQ"); !q.is_null()) {
            if (!q.is_array() || q.size() != 4) ThrowFieldType(FieldPath(path, "rotationQ"), "[x, y, z, w]");
            t.SetLocalRotation(Quaternion(q[0].get<float>(), q[1].get<float>(), q[2].get<float>(), q[3].get<float>()));
        } else if (const Json& r = Member(json, "rotation"); !r.is_null()) {
            FieldFromJson(r, v, refs_, FieldPath(path, "rotation"));
            t.SetLocalEulerAngles(v);
        }
        if (const Json& s = Member(json, "scale"); !s.is_null()) {
            FieldFromJson(s, v, refs_, FieldPath(path, "scale"));
            t.SetLocalScale(v);
        }
    }

    World& world_;
    std::string source_;
    RefResolver refs_;
    std::vector<Pending> pending_;
    std::vector<std::unique_ptr<Json>> entries_;  // kept alive: pending entries point into them
};

// Content may name the engine's own component types without the caller registering them.
void EnsureRegistered() {
    static bool done = [] {
        RegisterEngineComponents();
        return true;
    }();
    (void)done;
}

// Ends the loading batch even when a content error leaves the load half done. Ending it runs the
// creation hooks, and an error one of them throws (a save that cannot be opened) must reach the
// caller rather than end the program, hence the throwing destructor.
struct Batch {
    World& world;
    explicit Batch(World& w) : world(w) { world.BeginBatch(); }
    ~Batch() noexcept(false) { world.EndBatch(); }
};

Json ParseResource(const std::string& path) {
    try {
        return Json::parse(Resources::LoadText(path));
    } catch (const Json::exception& e) {  // a syntax error, or a number beyond a double
        throw ContentError(path + ": " + e.what());
    }
}

void PlaceCopy(GameObject& copy, std::optional<Vector3> position, std::optional<Quaternion> rotation) {
    if (position) copy.transform().SetPosition(*position);
    if (rotation) copy.transform().SetRotation(*rotation);
}

Json ObjectJson(const GameObject& object, bool forCopy) {
    const Transform& t = object.transform();
    Json json{{"name", object.name()},
              {"instanceId", object.instanceId()},
              {"tag", object.tag()},
              {"layer", object.layer()},
              {"active", object.activeSelf()},
              {"position", FieldToJson(t.localPosition())},
              {"scale", FieldToJson(t.localScale())}};
    if (forCopy) {
        Quaternion q = t.localRotation();
        json["rotationQ"] = Json::array({q.x, q.y, q.z, q.w});
    } else {
        json["rotation"] = FieldToJson(t.localRotation());
        json["worldPosition"] = FieldToJson(t.position());
    }
    if (!object.look.empty()) json["look"] = WriteLook(object.look);
    Json components = Json::array();
    for (const auto& owned : object.components()) {
        const Component& c = *owned;
        if (&c == &object.transform()) continue;
        const auto* registered = ComponentRegistry::FindByType(typeid(c));
        if (!registered) {
            if (forCopy)
                throw ContentError("cannot copy \"" + object.name() + "\": component " + DemangledName(typeid(c)) +
                                   " is not registered");
            components.push_back(Json{{"type", DemangledName(typeid(c))}});
            continue;
        }
        Json fields = Json::object();
        JsonWriteVisitor visitor(fields);
        registered->write(const_cast<Component&>(c), visitor);
        fields["type"] = registered->name;
        if (!forCopy) fields["enabled"] = c.enabled();
        components.push_back(std::move(fields));
    }
    json["components"] = std::move(components);
    Json children = Json::array();
    for (const GameObject* child : object.children()) children.push_back(ObjectJson(*child, forCopy));
    if (!children.empty()) json["children"] = std::move(children);
    return json;
}

}  // namespace

void LoadSceneJson(World& world, const Json& document, const std::string& source) {
    EnsureRegistered();
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
        throw ContentError(source + ": a scene is {\"objects\": [...]}");
    Batch batch(world);
    LoadScope scope;
    Builder builder(world, source);
    for (const Json& object : document["objects"]) builder.CreateTree(object, nullptr);
    builder.LinkParents();
    builder.AddComponentsAndFields();
}

void LoadScene(World& world, const std::string& name) {
    const std::string path = "Scenes/" + name;
    Json document = ParseResource(path);
    world.UnloadCurrentScene();
    LoadSceneJson(world, document, path);
}

GameObject& Instantiate(World& world, const Prefab& prefab, GameObject* parent, std::optional<Vector3> position,
                        std::optional<Quaternion> rotation) {
    EnsureRegistered();
    if (prefab.empty()) throw ContentError("Instantiate: no template named");
    const std::string path = "Templates/" + prefab.name;
    const std::shared_ptr<ParsedTemplate> parsed = TemplateDocument(prefab.name);
    Batch batch(world);
    LoadScope scope;
    currentLoad->templates.push_back(prefab.name);
    Builder builder(world, path);
    GameObject* copy = nullptr;
    if (const TemplatePlan* plan = PlanOf(*parsed, path)) {
        copy = &builder.BuildFromPlan(*plan, parent);
    } else {
        copy = &builder.CreateTree(parsed->document, parent);
        builder.AddComponentsAndFields();
        parsed->copied = true;
    }
    PlaceCopy(*copy, position, rotation);
    return *copy;
}

GameObject& Instantiate(World& world, GameObject& original, GameObject* parent, std::optional<Vector3> position,
                        std::optional<Quaternion> rotation) {
    EnsureRegistered();
    const Json json = ObjectJson(original, true);
    Batch batch(world);
    LoadScope scope;
    Builder builder(world, "copy of \"" + original.name() + "\"");
    GameObject& copy = builder.CreateTree(json, parent);
    builder.AddComponentsAndFields();
    PlaceCopy(copy, position, rotation);
    return copy;
}

Json DumpObject(const GameObject& object) { return ObjectJson(object, false); }

Json DumpWorld(const World& world) {
    Json objects = Json::array();
    for (const GameObject* root : world.Roots()) objects.push_back(DumpObject(*root));
    return Json{{"objects", std::move(objects)}};
}

}  // namespace engine
