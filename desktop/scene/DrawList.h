#pragma once
// One frame's draw lists, built from the world without any graphics calls (so it can be measured
// and tested on its own): every active object with a look becomes an instance of its primitive
// mesh, scaled by the look's size and placed by the object's world transform and any pose its
// animation controller asks for. Instances are grouped by mesh so the renderer draws each group
// in one instanced call.
//
// Placement: box, sphere, capsule and cylinder stand on the object's origin (their base at local
// height 0, as characters and machines stand on the ground); "plane" lies flat at the origin,
// sized by the look's x and z, and is lifted by a hair that grows as the plane gets smaller, so a
// coin pad on the ground plane shows instead of flickering; "quad" is centred on the origin and
// faces -z. Opaque instances and translucent ones (alpha below 1) are kept apart; objects under a
// user-interface canvas are left to the widget painter. Meshes that stand on something cast a
// round blob shadow on the ground (height 0), fainter the higher they float.
//
// A look that names a model is drawn as that model's meshes (at the object's own scale; the
// look's size only sizes the fallback primitive), each mesh an instance of its model part, with
// its named nodes posed by the object's motion (NodeMotion.h). A model that cannot be loaded is
// drawn as the look's primitive (a box when it names none).
//
// Given the camera's view, looks whose bounding sphere lies wholly outside it are skipped (their
// labels are still listed), so a large farm costs what is on screen.
//
// State shows over time (Transitions.h): a door's animator bool "isOpen" swings its model's door
// leaves open and shut; a pad taking coins (unlock or hire pad) fills the track round its rim (the `PadFill` model,
// step by step) with the share of its price paid, or without that model a square growing from its centre; a facility a pad opens pops up (grows, overshoots, settles) as it appears. Small items (coins,
// products) cast no blob shadow: at their size it would not show, and every blob is blended.
//
// Coins flying to the character (collected from a pile) are listed as marks, not drawn: on screen
// they fly to the coin counter (CoinFlights.h).
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "desktop/model/ModelLibrary.h"
#include "desktop/scene/ComponentKinds.h"
#include "desktop/scene/LookColor.h"
#include "desktop/scene/Matrix4.h"
#include "desktop/scene/NodeMotion.h"
#include "desktop/scene/Primitives.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine
class UnlockArea;
class ProductionItem;

namespace desktop {

// What the renderer uploads per instance: the model matrix and the colour.
struct Instance {
    Matrix4 model;
    Rgba color;
};

struct WorldLabel {
    engine::Vector3 position;  // world point just above the look
    std::string text;
    bool refused = false;  // the item refuses what the player brings: drawn red
    bool shaking = false;  // ...and shaken, for a moment after the player stepped in
};

// What a customer shows over its head, at a world point: the wait ring while it waits, the mood
// face when its mood changes.
struct WaitRingMark {
    engine::Vector3 position;
    float waited;  // share of the patience used up
};
struct MoodMark {
    engine::Vector3 position;
    bool happy;
};
// A coin flying from a pile to the character: the front-end shows it flying to the coin counter
// instead, so it is not drawn in the world.
struct FlyingCoinMark {
    uint64_t id;               // the coin object's, the same on every frame of its flight
    engine::Vector3 position;  // where it is in the world now
    float progress;            // share of its flight done, 0 to 1
};

// Sounds the frame asks for, beyond the game's own: the player stepped into an item that refuses
// what it brings, or a machine beside the player finished a product.
struct FrameCues {
    bool refused = false;
    bool productMade = false;
};

struct DrawList {
    std::array<std::vector<Instance>, kMeshKinds> opaque;
    std::array<std::vector<Instance>, kMeshKinds> translucent;
    std::vector<Instance> blobs;                    // drawn with the Blob mesh
    std::vector<std::vector<Instance>> modelParts;  // by part number of `models`
    const ModelLibrary* models = nullptr;
    std::vector<WorldLabel> labels;
    std::vector<WaitRingMark> rings;
    std::vector<MoodMark> moods;
    std::vector<FlyingCoinMark> collectedCoins;
    FrameCues cues;
    // The player's character from feet to the top of its head, when there is one: labels keep
    // clear of it on screen.
    bool hasCharacter = false;
    engine::Vector3 characterFeet, characterTop;

    void Clear();
    size_t InstanceCount() const;
};

class DrawListBuilder {
public:
    // Models are read from the content root's Models folder unless a library is given.
    DrawListBuilder();
    explicit DrawListBuilder(std::unique_ptr<ModelLibrary> models);
    ~DrawListBuilder();

    // Fills `out` (cleared first) from the world's current state; `seconds` drives walk cycles.
    void Build(const engine::World& world, float seconds, DrawList& out);
    ModelLibrary& models() { return *models_; }
    // The camera's rotation, so the bubbles over customers' heads face it.
    void SetViewRotation(engine::Quaternion rotation) { viewRotation_ = rotation; }
    // Looks wholly outside this view (projection * view) are left out of the lists; without one,
    // everything is listed.
    void SetViewFrustum(const Matrix4& viewProjection);

private:
    void Visit(const engine::GameObject& object, const Matrix4& parent, const Motion& inherited, DrawList& out);
    void AddLook(const engine::GameObject& object, const Matrix4& world, const Motion& motion, DrawList& out);
    // False when the look's model is missing (the caller draws the fallback).
    bool AddModel(const engine::GameObject& object, const Matrix4& world, const Motion& motion, DrawList& out);
    void AddBlob(const Matrix4& footprint, float base, float alpha, DrawList& out);
    std::string LabelText(const engine::GameObject& object) const;
    // A machine the player steps into with units it does not take, a shelf stepped into with
    // anything but its product on top, or a plot stepped into with a full stack, refuses the move:
    // its label says so while the player stays. A full stack says "MAX" over it.
    void MarkRefusals(DrawList& out);
    struct Station {
        const engine::GameObject* object;
        enum Kind { Machine, Plot, Shelf } kind;
        int label;  // index in the list's labels, -1 without one
        bool made;  // a machine holding more products than at the last build
    };
    std::vector<Station> stations_;
    std::set<uint64_t> stoodIn_;               // the stations the player stood in at the last build
    std::map<uint64_t, float> refusing_;       // those that refused the load the player stepped in with, since
    std::map<uint64_t, size_t> productsHeld_;  // by machine, at the last build
    bool MadeProduct(const engine::GameObject& object, const ProductionItem& machine);
    const engine::GameObject* player_ = nullptr;
    void AddCustomerMarks(const engine::GameObject& object, const Matrix4& world, DrawList& out);
    void AddWantBubble(const engine::GameObject& customer, const Matrix4& world, int productId, DrawList& out);
    const std::string& ProductModel(int productId);

    bool Visible(engine::Vector3 center, float radius) const;

    ComponentKinds kinds_;

    bool culling_ = false;
    std::array<std::array<float, 4>, 6> planes_{};
    engine::Quaternion viewRotation_ = engine::Quaternion::Euler(40, 45, 0);
    std::map<int, std::string> productModels_;
    struct MoodSeen {
        std::string sprite;
        float since = 0;
        uint64_t build = 0;  // the last build that saw the customer
    };
    uint64_t builds_ = 0;
    std::map<uint64_t, MoodSeen> moodsSeen_;

    // Doors ease open and shut between builds; facilities pop up when their pad opens them.
    float DoorOpenness(const engine::GameObject& door, float target);
    float PopOf(const engine::GameObject& object);
    void AddPadFill(const engine::GameObject* line, int paid, int price, DrawList& out);
    struct DoorSeen {
        float open = 0;
        uint64_t build = 0;
    };
    std::map<uint64_t, DoorSeen> doors_;
    std::set<uint64_t> facilities_;        // the facilities of every pad seen
    std::set<uint64_t> padLines_;          // the outlines of every pad seen, which carry its name
    std::set<uint64_t> hiddenFacilities_;  // seen hidden, so showing again is an opening
    std::map<uint64_t, float> popStarts_;
    float lastSeconds_ = 0;

    std::unique_ptr<ModelLibrary> models_;
    std::vector<Matrix4> nodeScratch_;
    std::vector<bool> hiddenScratch_;

    float seconds_ = 0;
    std::set<std::string> warnedMeshes_;
    std::set<std::string> warnedColors_;
};

}  // namespace desktop
