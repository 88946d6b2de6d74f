/*
 * Turns the world's object tree into the lists a frame is drawn from: instances by mesh kind and
 * model part, blob shadows, labels, rings, moods, coins and cues. Build walks the tree depth first
 * through Visit, which hands each child its parent's matrix and motion; MarkRefusals then judges
 * the stations gathered on the way, because it needs the player and the finished labels. State
 * kept by object id between builds drives door swings, pop-ups, moods and refusals. SetViewFrustum
 * has to run before Build for culling to match the camera; until its first call nothing is culled.
 */
#include "desktop/scene/DrawList.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "desktop/scene/Pose.h"
#include "desktop/scene/Transitions.h"
#include "engine/anim/Animator.h"
#include "engine/app/Log.h"
#include "engine/app/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/CharacterMovement.h"
#include "game/characters/PlayerController.h"
#include "game/progression/EmployItem.h"
#include "game/progression/UnlockArea.h"
#include "game/world/CropItem.h"
#include "game/world/FruitItem.h"
#include "game/world/GoldSpawner.h"
#include "game/world/MoveCoin.h"
#include "game/world/ProductItem.h"
#include "game/world/ProductionItem.h"
#include "game/world/ShelvesItem.h"

namespace desktop {

namespace {

constexpr float kLabelGap = 0.35f;
constexpr float kBlobLift = 0.03f;
constexpr float kBlobSpread = 1.25f;
constexpr float kBlobDarkness = 0.35f;
constexpr float kBlobFadeHeight = 4.0f;
constexpr Rgba kMissingColor{1, 0, 1, 1};
constexpr float kSmallestBlob = 0.5f;
constexpr float kBubbleAboveHead = 1.7f;  // clear over the wait ring
constexpr float kBubbleScale = 1.6f;
constexpr float kMoodSeconds = 2.5f;  // a new mood shows this long
constexpr float kBubbleProductScale = 0.9f;
constexpr float kCharacterTop = 1.7f;
constexpr Rgba kPadFillColor{1.0f, 0.8f, 0.2f, 1};
constexpr float kPadFillLift = 0.07f;             // over the pad model's top
constexpr float kPadFillShare = 0.8f;             // of the pad's width, inside its rim
constexpr const char* kPadFillModel = "PadFill";  // one step of the round pad's fill
constexpr int kPadFillSteps = 24;                 // steps round the rim, as the model is made
constexpr float kShakeSeconds = 0.5f;             // a refused label shakes this long, then stays red
constexpr float kHearMachine = 4.5f;              // a machine this near the player is heard finishing
constexpr float kPadLabelHeight = 1.3f;           // a pad's name stands over its lock, clear of the price on the ground

bool WantsFromShelf(NpcStatus status) {
    return status == NpcStatus::ArrivingStore || status == NpcStatus::RotateToStore ||
           status == NpcStatus::ArrivedStore || status == NpcStatus::ResetLine;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Smaller planes sit a little higher, so the smaller of two coplanar planes wins the depth test.
float PlaneLift(float width, float depth) {
    const float area = std::fabs(width * depth);
    // A 1 by 1 plane is lifted by 0.014 and a 3 by 3 one by 0.009; the lift stays between 0.004
    // and 0.024 whatever the size.
    return 0.004f + 0.02f / (1.0f + std::sqrt(area));
}

// Sizes a unit mesh for a look. The matrices apply right to left, so the default case moves the
// mesh up by half a unit before scaling it: with a height of 3 its centre ends up at 1.5 and its
// foot at the object's origin. A quad is scaled in place, and a plane ignores size.y.
Matrix4 MeshPlacement(MeshKind kind, engine::Vector3 size) {
    switch (kind) {
        case MeshKind::Plane:
            return Matrix4::Translation({0, PlaneLift(size.x, size.z), 0}) * Matrix4::Scale({size.x, 1, size.z});
        case MeshKind::Quad:
            return Matrix4::Scale({size.x, size.y, 1});
        default:
            return Matrix4::Scale(size) * Matrix4::Translation({0, 0.5f, 0});
    }
}

Instance MakeInstance(const Matrix4& model, const Rgba& color) { return {model, color}; }

// A machine works while some output slot is reserved for a product still being made.
bool IsWorking(const ProductionItem& machine) {
    // The product list may be shorter than the slot list, so a used slot past its end counts as
    // still being made, just like one whose entry is null. Three used slots with two products
    // listed mean the machine is working.
    for (size_t i = 0; i < machine.List_PosUsed.size(); ++i)
        if (machine.List_PosUsed[i] && (i >= machine.List_ProductItem.size() || !machine.List_ProductItem[i]))
            return true;
    return false;
}

// A pile's name (a gift of coins) says there is something to collect: once it is spent and the
// guide has moved on, the empty mat says nothing.
bool PileSpent(const GoldSpawner& pile) {
    // While the guide points here the pile keeps its name even without coins. Otherwise a single
    // coin that has not started to move is enough to keep it; null references and coins already on
    // their way do not count.
    if (pile.bIsGuide) return false;
    for (const auto& coin : pile.goldReferences)
        if (const MoveCoin* lying = coin.get(); lying && !lying->bStartMove) return false;
    return true;
}

// Counts the entries that are not null, so gaps in the list do not add up. The zero capacity has
// to be tested before the full one, or a holder without slots would read "MAX"; LabelText takes
// the empty text as no count. With 6 slots, 4 items give "4/6" and 6 give "MAX".
template <class Holder>
std::string CountText(const Holder& holder, size_t capacity) {
    size_t held = 0;
    for (const auto& item : holder.List_ProductItem)
        if (item) ++held;
    if (capacity == 0) return "";
    if (held >= capacity) return "MAX";
    return std::to_string(held) + "/" + std::to_string(capacity);
}

// The components a visit asks every object about.
enum Kind : uint32_t {
    kPad = 1u << 0,
    kAnimator = 1u << 1,
    kMachine = 1u << 2,
    kUnit = 1u << 3,
    kCustomer = 1u << 4,
    kWidget = 1u << 5,
    kPlot = 1u << 6,
    kPlayer = 1u << 7,
    kHirePad = 1u << 8,
    kCoin = 1u << 9,
    kShelf = 1u << 10,
};

// The answer is kept for the concrete type, so it may depend on the type alone and not on the
// state of the component passed in. A dynamic_cast also matches derived classes, so a subclass
// sets the bit of its base. A new kind needs its bit in the enum and its test here.
uint32_t Classify(const engine::Component& c) {
    uint32_t kinds = 0;
    if (dynamic_cast<const UnlockArea*>(&c)) kinds |= kPad;
    if (dynamic_cast<const engine::Animator*>(&c)) kinds |= kAnimator;
    if (dynamic_cast<const ProductionItem*>(&c)) kinds |= kMachine;
    if (dynamic_cast<const FruitItem*>(&c)) kinds |= kUnit;
    if (dynamic_cast<const CharacterMovement*>(&c)) kinds |= kCustomer;
    if (dynamic_cast<const engine::RectTransform*>(&c)) kinds |= kWidget;
    if (dynamic_cast<const CropItem*>(&c)) kinds |= kPlot;
    if (dynamic_cast<const PlayerController*>(&c)) kinds |= kPlayer;
    if (dynamic_cast<const EmployItem*>(&c)) kinds |= kHirePad;
    if (dynamic_cast<const MoveCoin*>(&c)) kinds |= kCoin;
    if (dynamic_cast<const ShelvesItem*>(&c)) kinds |= kShelf;
    return kinds;
}

// The object's component of type T when its kinds say it has one.
template <class T>
const T* Having(const engine::GameObject& object, uint32_t kinds, uint32_t kind) {
    // The bit only spares the lookup for objects without such a component. The result can be null
    // even when the bit is set, so callers test the pointer.
    return kinds & kind ? object.GetComponent<T>() : nullptr;
}

}  // namespace

DrawListBuilder::DrawListBuilder() : DrawListBuilder(std::make_unique<ModelLibrary>()) {}
DrawListBuilder::DrawListBuilder(std::unique_ptr<ModelLibrary> models) : kinds_(Classify), models_(std::move(models)) {}
DrawListBuilder::~DrawListBuilder() = default;

// modelParts keeps its length and only the lists inside it are emptied; the code that adds parts
// lengthens it when the library holds more. The models pointer is left alone here, as Build sets
// it right after.
void DrawList::Clear() {
    for (auto& list : opaque) list.clear();
    for (auto& list : translucent) list.clear();
    blobs.clear();
    for (auto& list : modelParts) list.clear();
    labels.clear();
    rings.clear();
    moods.clear();
    collectedCoins.clear();
    cues = {};
    hasCharacter = false;
}

// Counts what is drawn as mesh instances. Labels, rings, moods and collected coins are not
// instances and stay out of the sum.
size_t DrawList::InstanceCount() const {
    size_t n = blobs.size();
    for (const auto& list : modelParts) n += list.size();
    for (const auto& list : opaque) n += list.size();
    for (const auto& list : translucent) n += list.size();
    return n;
}

// The matrix must take world points to clip space, projection times view, because Visible tests
// world positions against these planes. Call it again whenever the camera changes: the planes stay
// in use for later builds.
void DrawListBuilder::SetViewFrustum(const Matrix4& vp) {
    // Each plane from the rows of the matrix: w ± x, w ± y, w ± z >= 0 inside.
    auto row = [&](int r) { return std::array<float, 4>{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
    const auto w = row(3);
    int n = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const auto a = row(axis);
        for (float sign : {1.0f, -1.0f}) {
            std::array<float, 4> plane{};
            for (int k = 0; k < 4; ++k)
                plane[static_cast<size_t>(k)] = w[static_cast<size_t>(k)] + sign * a[static_cast<size_t>(k)];
            // Dividing all four numbers by the length of the normal makes a plane's value at a
            // point a distance in world units, which Visible can compare with a radius. A plane
            // with a zero normal is left as it is, to avoid dividing by zero.
            const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
            if (length > 0)
                for (float& v : plane) v /= length;
            planes_[static_cast<size_t>(n++)] = plane;
        }
    }
    culling_ = true;
}

bool DrawListBuilder::Visible(engine::Vector3 c, float radius) const {
    if (!culling_) return true;
    // A sphere is dropped only when it lies wholly behind one plane. With a radius of 2, a centre
    // 1.5 behind a plane stays and one 2.5 behind it goes. A sphere just outside a corner of the
    // view can pass all six tests, which costs a draw but hides nothing.
    for (const auto& p : planes_)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
    return true;
}

void DrawListBuilder::Build(const engine::World& world, float seconds, DrawList& out) {
    out.Clear();
    out.models = models_.get();
    seconds_ = seconds;
    const Matrix4 identity;
    Motion still;
    still.seconds = seconds;
    // The count goes up before the walk: entries touched during the walk are stamped with the new
    // number, and those still carrying an older one are erased after it.
    ++builds_;
    stations_.clear();
    player_ = nullptr;
    for (const engine::GameObject* root : world.Roots()) Visit(*root, identity, still, out);
    MarkRefusals(out);
    // Forget customers that are gone.
    std::erase_if(moodsSeen_, [&](const auto& entry) { return entry.second.build != builds_; });
    std::erase_if(doors_, [&](const auto& entry) { return entry.second.build != builds_; });
    // Set last, because DoorOpenness needs the time of the previous build throughout the walk.
    lastSeconds_ = seconds;
}

float DrawListBuilder::DoorOpenness(const engine::GameObject& door, float target) {
    auto found = doors_.find(door.instanceId());
    if (found == doors_.end()) {
        if (target <= 0) return 0;  // shut and never opened: nothing to remember
        found = doors_.emplace(door.instanceId(), DoorSeen{0, builds_}).first;
    }
    DoorSeen& seen = found->second;
    // Entries not visited in a build are erased at its end, so one found here was stamped either
    // by the previous build or just now. A new entry starts from shut with no time elapsed, so a
    // door that was out of the walk for a while does not swing by all the time it missed.
    const float elapsed = seen.build + 1 == builds_ ? seconds_ - lastSeconds_ : 0;
    seen.open = SwingToward(seen.open, target, elapsed);
    seen.build = builds_;
    return seen.open;
}

// A facility seen hidden that shows again has just been opened by its pad: it pops up. One
// that shows from the first frame (an area restored at start) does not.
float DrawListBuilder::PopOf(const engine::GameObject& object) {
    const uint64_t id = object.instanceId();
    // erase returns 1 only for a facility noted as hidden, so the start time is written once, on
    // the first build that shows it again. A facility hidden and shown once more during its pop
    // starts over, because the assignment replaces the old time.
    if (hiddenFacilities_.erase(id)) popStarts_[id] = seconds_;
    auto found = popStarts_.find(id);
    if (found == popStarts_.end()) return 1;
    const float since = seconds_ - found->second;
    if (since >= kPopSeconds) {
        popStarts_.erase(found);
        return 1;
    }
    return PopScale(since);
}

// A pad that takes coins (an unlock pad, drawn by its outline object, or a hire pad) fills with
// the share of its price paid so far.
void DrawListBuilder::AddPadFill(const engine::GameObject* line, int paid, int price, DrawList& out) {
    if (!line || !line->activeInHierarchy()) return;
    const float share = PaidShare(paid, price);
    if (share <= 0) return;
    const engine::Transform& at = line->transform();
    // Only the position and rotation are taken. The outline's scale and look size leave the model
    // fill below unchanged, while the square that stands in for it follows the look size.
    const Matrix4 place = Matrix4::Translation(at.position()) * Matrix4::Rotation(at.rotation());
    if (!Visible(place.translation(), line->look.size.x)) return;
    // The round pad's track fills step by step round its rim, from the far side: any payment
    // shows as a step, and the track closes only once the price is paid.
    if (const LoadedModel* fill = models_->Find(kPadFillModel); fill && fill->model.meshes.size() == 1) {
        // Half the price gives ceil(12 - 0.0001) = 12 of 24 steps. One percent gives 0.24, rounded
        // up to 1, and 99 percent gives 23.76, which rounds up to 24 and is held at 23.
        // Subtracting 1e-4 keeps rounding noise just above a whole number from adding a step.
        const int steps =
            share >= 1 ? kPadFillSteps
                       : std::clamp(static_cast<int>(std::ceil(share * kPadFillSteps - 1e-4f)), 1, kPadFillSteps - 1);
        // The library may hold more parts than the list has room for; without this the index from
        // firstPart could run past the end.
        if (out.modelParts.size() < models_->PartCount()) out.modelParts.resize(models_->PartCount());
        auto& part = out.modelParts[static_cast<size_t>(fill->firstPart)];
        const Matrix4 rest = fill->restLocal[static_cast<size_t>(fill->model.meshes[0].node)];
        const Rgba color = fill->model.meshes[0].color;
        for (int i = 0; i < steps; ++i)
            part.push_back(MakeInstance(
                place * Matrix4::Rotation(engine::Quaternion::Euler(0, 360.0f * i / kPadFillSteps, 0)) * rest, color));
        return;
    }
    // Without the fill model: a square growing from the centre.
    const float side = kPadFillShare * share;
    // The side grows with the share, not the area: half the price covers 0.4 of the pad's width
    // and so 0.16 of its area. The lift is the outermost matrix, so it goes straight up in the
    // world however the pad is turned.
    const Matrix4 fill = Matrix4::Translation({0, kPadFillLift, 0}) * place *
                         MeshPlacement(MeshKind::Plane, {line->look.size.x * side, 0, line->look.size.z * side});
    out.opaque[static_cast<size_t>(MeshKind::Plane)].push_back(MakeInstance(fill, kPadFillColor));
}

void DrawListBuilder::Visit(const engine::GameObject& object, const Matrix4& parent, const Motion& inherited,
                            DrawList& out) {
    if (object.IsDestroyed()) return;
    // An inactive object ends the walk for everything below it. A facility is noted as hidden only
    // once its pad has been visited, so one that comes before its pad in the tree is first noted
    // in the next build.
    if (!object.activeSelf()) {
        if (facilities_.contains(object.instanceId())) hiddenFacilities_.insert(object.instanceId());
        return;
    }
    const uint32_t kinds = kinds_.Of(object);
    // A collected coin heads for the character's coin node; payments to pads fly to a fixed point.
    if (const MoveCoin* coin = Having<MoveCoin>(object, kinds, kCoin); coin && coin->bStartMove && coin->isTrans) {
        // The coin is handed over as a mark in place of its mesh, and the return keeps its
        // children out of the draw lists too.
        out.collectedCoins.push_back({object.instanceId(), object.transform().position(), coin->t});
        return;
    }
    const engine::Transform& t = object.transform();
    // The matrix is composed from local transforms on the way down, not read from the object's
    // world position, so a pop or an animator's pose applied to a parent also moves its children.
    Matrix4 world = parent * Matrix4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    if (!facilities_.empty() && facilities_.contains(object.instanceId())) {
        const float pop = PopOf(object);
        if (pop < 1 || pop > 1) world = world * Matrix4::Scale({pop, pop, pop});
    }
    if (const UnlockArea* pad = Having<UnlockArea>(object, kinds, kPad)) {
        for (const engine::GameObject* facility : {pad->Go_Fac.get(), pad->Go_FacOne.get()})
            if (facility) facilities_.insert(facility->instanceId());
        if (const engine::GameObject* line = pad->Go_Line.get()) padLines_.insert(line->instanceId());
        if (!pad->bIsUnlocked) AddPadFill(pad->Go_Line.get(), pad->int_getCoin, pad->int_needCoin, out);
    }
    if (const EmployItem* hire = Having<EmployItem>(object, kinds, kHirePad))
        AddPadFill(&object, hire->int_getCoin, hire->int_needCoin, out);
    // Children inherit the motion, but working, spinning and growth start afresh for every object.
    // The animator has to come before the machine and unit checks below: MotionOf replaces the
    // whole struct and would wipe out what they set.
    Motion motion = inherited;
    motion.working = false;
    motion.spinning = true;  // a "Spin" node of a model with nothing else to say turns (coins)
    motion.growth = 1;
    if (const engine::Animator* animator = Having<engine::Animator>(object, kinds, kAnimator);
        animator && animator->enabled()) {
        const float height = !object.look.model.empty() ? 1.6f : object.look.mesh.empty() ? 0 : object.look.size.y;
        const Pose pose = PoseOf(*animator, seconds_, height);
        if (!pose.IsRest()) world = world * pose.matrix();
        motion = MotionOf(*animator, seconds_);
        motion.open = DoorOpenness(object, motion.open);
    }
    const ProductionItem* machine = Having<ProductionItem>(object, kinds, kMachine);
    if (machine) {
        motion.working = IsWorking(*machine);
        motion.spinning = false;
    }
    // Units on a plot grow from nothing to full size; the model shows the stage reached.
    if (Having<FruitItem>(object, kinds, kUnit)) motion.growth = t.localScale().x;
    if (Having<CharacterMovement>(object, kinds, kCustomer)) AddCustomerMarks(object, world, out);
    // The first active object tagged Player in tree order gives the character's place. player_ is
    // chosen separately, as the first object with a PlayerController whose isPlayer is set.
    if (!out.hasCharacter && object.CompareTag("Player")) {
        out.hasCharacter = true;
        out.characterFeet = world.translation();
        out.characterTop = world.TransformPoint({0, kCharacterTop, 0});
    }
    if (!object.look.empty()) {
        // Widgets are laid out in screen pixels; the widget painter draws them.
        if (Having<engine::RectTransform>(object, kinds, kWidget)) return;
        // AddLook adds at most one label, so a longer list afterwards means the new label sits at
        // the old length. Without one the index is -1, and MarkRefusals leaves that station out of
        // its refusal check.
        const size_t labels = out.labels.size();
        AddLook(object, world, motion, out);
        const int label = out.labels.size() > labels ? static_cast<int>(labels) : -1;
        // MadeProduct compares with the count from its previous call and then overwrites it, so it
        // may run only once per machine and build.
        if (machine) stations_.push_back({&object, Station::Machine, label, MadeProduct(object, *machine)});
        else if (Having<CropItem>(object, kinds, kPlot)) stations_.push_back({&object, Station::Plot, label, false});
        else if (kinds & kShelf) stations_.push_back({&object, Station::Shelf, label, false});
    }
    if (const PlayerController* pc = Having<PlayerController>(object, kinds, kPlayer); pc && pc->isPlayer && !player_)
        player_ = &object;
    for (const engine::GameObject* child : object.children()) Visit(*child, world, motion, out);
}

void DrawListBuilder::AddCustomerMarks(const engine::GameObject& object, const Matrix4& world, DrawList& out) {
    // Visit has just fetched this component and found it, which is why the pointer is used without
    // a test.
    const CharacterMovement& customer = *object.GetComponent<CharacterMovement>();
    if (const engine::Transform* bar = customer.Transf_Slider.get(); bar && bar->gameObject().activeInHierarchy())
        out.rings.push_back({bar->position(), customer.WaitBarFill()});
    // The face shows for a moment when the mood changes (the game leaves it up far longer).
    const engine::Image* face = customer.Sp_Expression.get();
    const bool shown = face && face->gameObject().activeInHierarchy();
    MoodSeen& seen = moodsSeen_[object.instanceId()];
    seen.build = builds_;
    // Forgetting the sprite while the face is hidden makes the next showing count as a new mood
    // even if the same face returns. A face left up unchanged keeps its first time and drops out
    // after 2.5 seconds.
    if (!shown) {
        seen.sprite.clear();
    } else {
        if (seen.sprite != face->sprite) {
            seen.sprite = face->sprite;
            seen.since = seconds_;
        }
        if (seconds_ - seen.since < kMoodSeconds)
            out.moods.push_back(
                {face->transform().position(), !Contains(customer.List_ExpressionAngrySp, face->sprite)});
    }
    if (const ShelvesItem* shelf = customer.targetPosData.ShelvesItem.get();
        shelf && WantsFromShelf(customer.npcStatus))
        AddWantBubble(object, world, shelf->ProductID, out);
}

// The product a customer came for, in a white bubble over its head that faces the camera.
void DrawListBuilder::AddWantBubble(const engine::GameObject& customer, const Matrix4& world, int productId,
                                    DrawList& out) {
    const std::string& product = ProductModel(productId);
    const LoadedModel* bubble = models_->Find("Bubble");
    const LoadedModel* item = product.empty() ? nullptr : models_->Find(product);
    // The bubble and the product are shown together or not at all. An empty name from ProductModel
    // means the product has no known model.
    if (!bubble || !item) return;
    (void)customer;
    // The bubble sits 1.7 + 1.7 = 3.4 units up in the customer's own space, so it follows the pose
    // and scale in the matrix. Its rotation comes from viewRotation_ alone, so it does not turn
    // with the customer.
    const engine::Vector3 above = world.TransformPoint({0, kCharacterTop + kBubbleAboveHead, 0});
    const Matrix4 facing = Matrix4::Translation(above) * Matrix4::Rotation(viewRotation_) *
                           Matrix4::Scale({kBubbleScale, kBubbleScale, kBubbleScale});
    auto place = [&](const LoadedModel& loaded, const Matrix4& at) {
        if (out.modelParts.size() < models_->PartCount()) out.modelParts.resize(models_->PartCount());
        for (size_t m = 0; m < loaded.model.meshes.size(); ++m) {
            const ModelMesh& mesh = loaded.model.meshes[m];
            // Climbs from the mesh's node to the root, putting each parent's rest matrix on the
            // left: a mesh on C under B under A ends with A * B * C. No motion is applied, so the
            // rest pose is enough and AddModel's per-node pass is not needed.
            Matrix4 node = loaded.restLocal[static_cast<size_t>(mesh.node)];
            for (int p = loaded.model.nodes[static_cast<size_t>(mesh.node)].parent; p >= 0;
                 p = loaded.model.nodes[static_cast<size_t>(p)].parent)
                node = loaded.restLocal[static_cast<size_t>(p)] * node;
            out.modelParts[static_cast<size_t>(loaded.firstPart) + m].push_back(MakeInstance(at * node, mesh.color));
        }
    };
    place(*bubble, facing);
    // The product stands in the bubble, centred, turned a little so its shape reads.
    const engine::Vector3 lo = item->model.boundsMin, hi = item->model.boundsMax;
    // The longest side is brought to 0.45 units inside the bubble, 0.72 in the customer's space
    // after the bubble's 1.6. A product 2 units tall gets a scale of 0.225. The floor of 0.01
    // avoids a division by zero when the bounds are empty.
    const float extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, 0.01f});
    const float scale = kBubbleProductScale * 0.5f / extent;
    // Read right to left: the product's centre goes to the origin, then it is scaled, turned and
    // moved 0.12 along the bubble's z axis. Centring has to come first, or the turn would swing
    // the product out of the bubble.
    const Matrix4 inside = facing * Matrix4::Translation({0, 0, -0.12f}) *
                           Matrix4::Rotation(engine::Quaternion::Euler(-20, 200, 0)) *
                           Matrix4::Scale({scale, scale, scale}) *
                           Matrix4::Translation({-(lo.x + hi.x) / 2, -(lo.y + hi.y) / 2, -(lo.z + hi.z) / 2});
    place(*item, inside);
}

// Products are templates named Product_<id>; their look names the model.
const std::string& DrawListBuilder::ProductModel(int productId) {
    auto found = productModels_.find(productId);
    if (found != productModels_.end()) return found->second;
    // The empty entry is made before the template is read, so a failed read or a look without a
    // model is remembered too. The file is then read and the error logged once per product, not on
    // every build.
    std::string& model = productModels_[productId];
    try {
        const nlohmann::json json =
            nlohmann::json::parse(engine::Resources::LoadText("Templates/Product_" + std::to_string(productId)));
        if (json.contains("look") && json["look"].contains("model") && json["look"]["model"].is_string())
            model = json["look"]["model"];
    } catch (const std::exception& e) {
        engine::Log::Error("desktop: no product model for product " + std::to_string(productId) + ": " + e.what());
    }
    return model;
}

bool DrawListBuilder::MadeProduct(const engine::GameObject& object, const ProductionItem& machine) {
    size_t held = 0;
    for (const auto& product : machine.List_ProductItem)
        if (product) ++held;
    // try_emplace stores the count at first sight, so products already lying there do not pass for
    // new ones. The stored count also follows a fall: counts of 3, 2 and 3 in successive builds
    // report a product in the third.
    auto [seen, first] = productsHeld_.try_emplace(object.instanceId(), held);
    const bool more = !first && held > seen->second;
    seen->second = held;
    return more;
}

void DrawListBuilder::MarkRefusals(DrawList& out) {
    // Without a player nothing is judged, and the stations stood in and refusing stay as the last
    // build with a player left them.
    if (!player_) return;
    const PlayerController& pc = *player_->GetComponent<PlayerController>();
    const bool full = pc.GetMaxFruit();
    if (full) {
        // Over the top of the stack: the highest carry slot in use, else above the head.
        engine::Vector3 top = player_->transform().TransformPoint({0, kCharacterTop + 0.3f, 0});
        // Units and products share one run of carry slots: 3 units and 2 products use 5, so the
        // top one is slot 4. With more items than slots, or a null slot, the label stays at the
        // height above the head.
        const size_t used = pc.List_FruitItem.size() + pc.List_ProductItem.size();
        if (used > 0 && used <= pc.FruitPos.size())
            if (const engine::Transform* slot = pc.FruitPos[used - 1].get())
                top = slot->position() + engine::Vector3{0, 0.45f, 0};
        // The label goes on the end of the list, so the label indices stored in the stations still
        // hold.
        out.labels.push_back({top, "MAX", false});
    }
    const engine::Vector3 at = player_->transform().position();
    std::set<uint64_t> stoodIn;
    std::map<uint64_t, float> refusing;
    for (const Station& station : stations_) {
        const engine::Vector3 d = station.object->transform().position() - at;
        // The distance is taken on the ground, ignoring height, and compared squared, 4.5 * 4.5 =
        // 20.25, to spare the root. This loop is separate because it also covers stations without
        // a label, which the next one skips.
        if (station.made && d.x * d.x + d.z * d.z < kHearMachine * kHearMachine) out.cues.productMade = true;
    }
    const FruitItem* topUnit = pc.List_FruitItem.empty() ? nullptr : pc.List_FruitItem.back().get();
    for (const Station& station : stations_) {
        if (station.label < 0) continue;
        const engine::BoxCollider* box = nullptr;
        // If a station has several enabled trigger boxes the last one counts; a station with none
        // cannot refuse.
        for (const engine::BoxCollider* b : station.object->GetComponents<engine::BoxCollider>())
            if (b->isTrigger() && b->enabled()) box = b;
        if (!box) continue;
        // The player is brought into the station's own space, so a turned or scaled station is
        // tested along its box's axes. Height is ignored here as well.
        const engine::Vector3 local = station.object->transform().InverseTransformPoint(at) - box->center();
        const bool inside = std::fabs(local.x) <= box->size().x / 2 && std::fabs(local.z) <= box->size().z / 2;
        if (!inside) continue;
        // Noted before the load is judged and whether or not it is refused, so a load that becomes
        // wrong while the player stands here is not taken for stepping in.
        stoodIn.insert(station.object->instanceId());
        bool refused = false;
        if (station.kind == Station::Machine) {
            const ProductionItem& machine = *station.object->GetComponent<ProductionItem>();
            // Empty hands and a locked machine refuse nothing. Only the top unit is compared, so a
            // matching unit further down does not help.
            refused = topUnit && topUnit->ProductionItemID != machine.ProductionItemID && machine.bIsUnlock;
        } else if (station.kind == Station::Plot) {
            refused = full && station.object->GetComponent<CropItem>()->enabled();
        } else {
            // A shelf takes only its own product, judged by the top of the stack.
            const ShelvesItem& shelf = *station.object->GetComponent<ShelvesItem>();
            const ProductItem* top = pc.List_ProductItem.empty() ? nullptr : pc.List_ProductItem.back().get();
            const bool carrying = top || topUnit;
            // Carried units without a product are refused as well, since no top product matches
            // the shelf. Empty hands are not.
            refused = shelf.bIsUnlock && carrying && !(top && top->productID == shelf.ProductID);
        }
        // A refusal answers stepping in with the wrong load; a stack that fills up in a plot, or
        // units of another kind left over at a machine, were the item's own doing.
        const uint64_t id = station.object->instanceId();
        const bool steppedIn = !stoodIn_.contains(id);
        // A refusal begins on stepping in and lasts only while every build confirms it. Once the
        // load is right the id is no longer carried over, and the station cannot refuse again
        // until the player leaves the box and returns.
        if (!refused || !(steppedIn || refusing_.contains(id))) continue;
        // The time of the first refusal is carried from build to build. That ends the shake after
        // half a second while the label stays refused, and the cue is raised only in the build of
        // stepping in.
        const float since = steppedIn ? seconds_ : refusing_[id];
        refusing[id] = since;
        WorldLabel& label = out.labels[static_cast<size_t>(station.label)];
        label.refused = true;
        label.shaking = seconds_ - since < kShakeSeconds;
        if (steppedIn) out.cues.refused = true;
    }
    // Replacing both sets whole forgets the stations the player has left.
    stoodIn_ = std::move(stoodIn);
    refusing_ = std::move(refusing);
}

std::string DrawListBuilder::LabelText(const engine::GameObject& object) const {
    const std::string& label = object.look.label;
    std::string count;
    if (const ProductionItem* machine = object.GetComponent<ProductionItem>())
        count = CountText(*machine, machine->Trans_ProductFinalPos.size());
    else if (const ShelvesItem* shelf = object.GetComponent<ShelvesItem>())
        count = CountText(*shelf, shelf->ProductPos.size());
    // The capacity is the number of places a machine or shelf has for products. A label "Juice"
    // with 4 of 6 places taken becomes "Juice 4/6"; an object that is neither, or has no places,
    // keeps its plain label.
    if (count.empty()) return label;
    return label.empty() ? count : label + " " + count;
}

void DrawListBuilder::AddLook(const engine::GameObject& object, const Matrix4& world, const Motion& motion,
                              DrawList& out) {
    const engine::Look& look = object.look;
    // AddModel returns false only when the model cannot be found, not when it is out of view.
    // False therefore means a primitive has to be drawn instead.
    const bool modelDrawn = !look.model.empty() && AddModel(object, world, motion, out);
    const GoldSpawner* pile = look.label.empty() ? nullptr : object.GetComponent<GoldSpawner>();  // few have names
    if (!look.label.empty() && !(pile && PileSpent(*pile))) {
        float top = look.mesh.empty() ? 0 : look.size.y;
        if (modelDrawn) top = models_->Find(look.model)->model.boundsMax.y;
        // A pad outline's label is raised in world units, so the outline's own turn and scale do
        // not shift it. Other labels go through the object's matrix and rise with its scale.
        const engine::Vector3 at = padLines_.contains(object.instanceId())
                                       ? world.translation() + engine::Vector3{0, kPadLabelHeight, 0}
                                       : world.TransformPoint({0, top + kLabelGap, 0});
        out.labels.push_back({at, LabelText(object), false});
    }
    if (modelDrawn) return;
    // An object with nothing but a label ends here. One that names a model that was not found goes
    // on and, without a mesh name, is drawn as a box.
    if (look.mesh.empty() && look.model.empty()) return;

    bool known = true;
    const MeshKind kind = look.mesh.empty() ? MeshKind::Box : MeshKindFromName(look.mesh, &known);
    // insert reports true only for a name not met before, so a bad mesh name is logged once and
    // not on every build. The colour check below works the same way.
    if (!known && warnedMeshes_.insert(look.mesh).second)
        engine::Log::Warn("Render",
                          "look of \"" + object.name() + "\": unknown mesh \"" + look.mesh + "\", drawn as a box");
    std::optional<Rgba> parsed = ParseLookColor(look.color);
    if (!parsed && warnedColors_.insert(look.color).second)
        engine::Log::Warn("Render",
                          "look of \"" + object.name() + "\": colour \"" + look.color + "\" is not #rrggbb(aa)");
    const Rgba color = parsed.value_or(kMissingColor);
    if (color[3] <= 0) return;

    const Matrix4 model = world * MeshPlacement(kind, look.size);
    // Half the diagonal of a unit cube is 0.866, so 0.87 times the longest axis encloses a scaled
    // box. The sphere is generous for uneven boxes: 2 by 1 by 1 gives 1.74, where about 1.22 would
    // do.
    const float reach =
        0.87f * std::max({model.column(0).magnitude(), model.column(1).magnitude(), model.column(2).magnitude()});
    if (!Visible(model.translation(), reach)) return;
    // Any alpha below 1 sends the look to the translucent lists; an alpha of 0 has already
    // returned.
    auto& lists = color[3] < 1 ? out.translucent : out.opaque;
    lists[static_cast<size_t>(kind)].push_back(MakeInstance(model, color));
    if (StandsOnOrigin(kind)) AddBlob(model, world.translation().y, color[3], out);
}

bool DrawListBuilder::AddModel(const engine::GameObject& object, const Matrix4& world, const Motion& motion,
                               DrawList& out) {
    const LoadedModel* loaded = models_->Find(object.look.model);
    if (!loaded) return false;
    const Model& model = loaded->model;
    const engine::Vector3 lo = model.boundsMin, hi = model.boundsMax;
    const float scale =
        std::max({world.column(0).magnitude(), world.column(1).magnitude(), world.column(2).magnitude()});
    const engine::Vector3 center = world.TransformPoint((lo + hi) * 0.5f);
    // The sphere round the bounds is widened by the longest axis, so uneven scaling does not cut
    // it short. Returning true for a model out of view keeps AddLook from drawing a box in its
    // place.
    if (!Visible(center, (hi - lo).magnitude() * 0.5f * scale)) return true;
    // A colour that does not parse leaves the tinted parts white, not the magenta that primitives
    // get.
    const Rgba tint = ParseLookColor(object.look.color).value_or(Rgba{1, 1, 1, 1});
    if (out.modelParts.size() < models_->PartCount()) out.modelParts.resize(models_->PartCount());
    nodeScratch_.resize(model.nodes.size());
    std::vector<bool>& hidden = hiddenScratch_;
    hidden.assign(model.nodes.size(), false);
    // One pass is enough only if parents stand before their children in the node list: each node
    // reads the matrix and hidden flag its parent received earlier in this loop.
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const ModelNode& node = model.nodes[i];
        const NodeOffset offset = OffsetOf(node.name, motion);
        const Matrix4 local = offset.IsRest() ? loaded->restLocal[i] : loaded->restLocal[i] * offset.local;
        const bool parentHidden = node.parent >= 0 && hidden[static_cast<size_t>(node.parent)];
        // Hiding passes down the tree, so hiding one node removes the meshes of everything below
        // it.
        hidden[i] = offset.hidden || parentHidden;
        nodeScratch_[i] = (node.parent >= 0 ? nodeScratch_[static_cast<size_t>(node.parent)] : world) * local;
    }
    for (size_t m = 0; m < model.meshes.size(); ++m) {
        const ModelMesh& mesh = model.meshes[m];
        if (hidden[static_cast<size_t>(mesh.node)]) continue;
        const Rgba color = mesh.tinted ? tint : mesh.color;
        out.modelParts[static_cast<size_t>(loaded->firstPart) + m].push_back(
            MakeInstance(nodeScratch_[static_cast<size_t>(mesh.node)], color));
    }
    // The blob under the model's footprint at rest; none under small items.
    if (std::max(hi.x - lo.x, hi.z - lo.z) * scale < kSmallestBlob) return true;
    // Turns a unit square into the model's width and depth, centred under its bounds. AddBlob
    // reads only the centre and the lengths of the x and z axes from it.
    const Matrix4 footprint = world * Matrix4::Translation({(lo.x + hi.x) / 2, 0, (lo.z + hi.z) / 2}) *
                              Matrix4::Scale({hi.x - lo.x, 1, hi.z - lo.z});
    // A model reaching 0.05 or more below its own origin gets no blob. For the others the base is
    // the height of the lowest point, with lo.y added unscaled.
    if (lo.y > -0.05f) AddBlob(footprint, world.translation().y + lo.y, 1, out);
    return true;
}

// The blob: under the footprint's centre, as wide as it is, fading with the height of its base.
void DrawListBuilder::AddBlob(const Matrix4& footprint, float base, float alpha, DrawList& out) {
    const engine::Vector3 center = footprint.translation();
    if (base < -0.01f) return;
    // A base 1 unit up under an opaque look gives 0.35 * 0.75 = 0.2625, and from 4 units up
    // nothing is left. Strengths of 0.02 or less are dropped to save the instance.
    const float strength = kBlobDarkness * alpha * (1.0f - std::min(1.0f, base / kBlobFadeHeight));
    if (strength <= 0.02f) return;
    const float width = footprint.column(0).magnitude() * kBlobSpread;
    const float depth = footprint.column(2).magnitude() * kBlobSpread;
    // The blob lies at a fixed 0.03 above the world's ground, whatever the object's height. Only
    // the axis lengths are used, so it stays aligned with the world's axes when the object turns.
    const Matrix4 blob = Matrix4::Translation({center.x, kBlobLift, center.z}) * Matrix4::Scale({width, 1, depth});
    out.blobs.push_back(MakeInstance(blob, {0, 0, 0, strength}));
}

}  // namespace desktop
