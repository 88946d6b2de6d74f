/*
 * Plays the game by steering a stick and tapping widgets, one small step per frame. Frame drives
 * it all: Watch checks for progress, HandlePanels may use the frame for a tap, Choose picks an
 * action when there is none, and Execute carries that action on over many frames. Choose tries the
 * staff office, then the guide's goal, then whatever earns coins. These methods share the current
 * action, the planned path and the touch state. Once GiveUp has recorded a reason, further calls
 * of Frame return at once.
 */
#include "autoplay/Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <typeinfo>
#include <unordered_map>

#include "autoplay/WorldReader.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/CashDeskItem.h"
#include "game/characters/FaceTarget.h"
#include "game/characters/PlayerController.h"
#include "game/config/ConfLevelData.h"
#include "game/config/ConfProductData.h"
#include "game/config/ConfigManager.h"
#include "game/data/UserDataManager.h"
#include "game/ui/Panel_Employ.h"
#include "game/world/CropItem.h"
#include "game/world/FruitItem.h"
#include "game/world/GoldSpawner.h"
#include "game/world/GrassItem.h"
#include "game/world/MoveCoin.h"
#include "game/world/ProductItem.h"
#include "game/world/ProductionItem.h"
#include "game/world/ShelvesItem.h"

namespace autoplay {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::World;

constexpr int kGrass = 11;     // the crop row of grass, fed to the trough
constexpr int kLevelRows = 3;  // workers, capacity, speed
// At this level NextLevelCost reports that nothing more can be bought.
constexpr int kLevelMax = 6;
constexpr double kSettle = 0.8;   // seconds without change that end a hand-over
constexpr double kMaxDwell = 12;  // seconds inside one trigger at most

// Height is left out: from (0, 5, 0) to (3, 0, 4) is 5.
float FlatDistance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Other characters may carry a PlayerController too, so the isPlayer mark decides. Frame takes a
// null result to mean that the game is still loading.
PlayerController* FindPlayer(const World& world) {
    for (PlayerController* p : world.FindObjectsOfType<PlayerController>())
        if (p->isPlayer) return p;
    return nullptr;
}

// Null when there is no arrow, the arrow has no target, or the target is not active in the scene.
// Callers then carry on without the guide.
GameObject* GuideGoal(const PlayerController& player) {
    const FaceTarget* arrow = player.Arrow.get();
    engine::Transform* target = arrow ? arrow->target.get() : nullptr;
    if (!target || !target->gameObject().activeInHierarchy()) return nullptr;
    return &target->gameObject();
}

// Compares the player's collider box with the trigger, so this turns true as soon as the edges
// overlap, before the centre is in. An object without trigger bounds is never entered.
bool Inside(const PlayerController& player, const GameObject& object) {
    engine::Bounds box;
    if (!TriggerBounds(object, box)) return false;
    const engine::Collider* own = player.gameObject().GetComponent<engine::Collider>();
    if (!own) return box.Contains(player.transform().position());
    return own->bounds().Intersects(box);
}

Vector3 GoalPoint(const GameObject& object) {
    engine::Bounds box;
    if (TriggerBounds(object, box)) return box.center;
    return object.transform().position();
}

// The nearest spot a little inside the trigger: close enough to its edge to step out again at
// once (a machine feeds on while the character stays in it).
Vector3 EdgePoint(const GameObject& object, Vector3 from) {
    engine::Bounds box;
    if (!TriggerBounds(object, box)) return object.transform().position();
    // Half a width of 2 shrinks to 1.7, so coming from the right the spot lies 0.3 inside the
    // right edge. A trigger narrower than that shrinks to its centre line instead of turning
    // inside out. A start already within the shrunken area is returned as it is.
    const float ix = std::max(0.0f, box.extents.x - 0.3f), iz = std::max(0.0f, box.extents.z - 0.3f);
    return Vector3(std::clamp(from.x, box.center.x - ix, box.center.x + ix), from.y,
                   std::clamp(from.z, box.center.z - iz, box.center.z + iz));
}

template <class T>
int Alive(const std::vector<engine::Ref<T>>& list) {
    // References to objects that are gone stay in these lists and test false, so the size of the
    // list would count too many.
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const auto& r) { return bool(r); }));
}

int Ripe(const CropItem& crop) {
    // An unlimited patch hands out units whenever it is ready, without spots of its own.
    if (crop.bUnlimit) return crop.GetIsPlantFinish() ? 99 : 0;
    // Here a unit counts only while it exists and has finished growing. The 99 above just means
    // plenty; Earn cuts it down to the room in the hands, the machine and the shelf.
    int ripe = 0;
    for (const auto& unit : crop.List_FruitItemPrefabs)
        if (unit && unit->GetIsPlantFinish()) ++ripe;
    return ripe;
}

// What a plot yields: the crop row and the machine kind that takes it.
struct Yield {
    int fruit = 0;
    int machine = 0;
};
// The first existing unit speaks for the whole plot. Without one, the plot's own ID serves as the
// kind and the machine kind is 0.
Yield YieldOf(const CropItem& crop) {
    for (const auto& unit : crop.List_FruitItemPrefabs)
        if (unit) return {unit->fruitID, unit->ProductionItemID};
    return {crop.ID, 0};
}

int FreePlaces(const ProductionItem& machine) {
    return static_cast<int>(std::count(machine.List_PosUsed.begin(), machine.List_PosUsed.end(), false));
}

int Price(int product) {
    // Kept for the life of the process. A product whose row cannot be loaded counts as 10, and
    // that is cached too, so the failing load is not repeated for each plot in each choice.
    static std::map<int, int> cache;
    auto it = cache.find(product);
    if (it != cache.end()) return it->second;
    int price = 10;
    try {
        price = ConfigManager::Instance().LoadConfigData<ConfProductData>(product).Price;
    } catch (const std::exception&) {
    }
    return cache[product] = price;
}

// Rows count from 1 but GetLevel counts from 0. At level 2 the next step costs CoinCost[2]. The
// result is -1 when the row is at its top level, has no such entry or cannot be loaded, and
// WantsToSpend refuses negative costs.
long long NextLevelCost(int row) {
    const int level = UserDataManager::Instance().GetLevel(row - 1);
    if (level >= kLevelMax) return -1;
    try {
        const auto data = ConfigManager::Instance().LoadConfigData<ConfLevelData>(row);
        if (level < static_cast<int>(data.CoinCost.size())) return data.CoinCost[level];
    } catch (const std::exception&) {
    }
    return -1;
}

// Whether some open machine (or the trough, for grass) takes units of this kind.
bool Taken(const World& world, const FruitItem& unit) {
    // For grass the presence of a trough is enough, whether or not it is full; for other kinds the
    // machine must be unlocked but may be full.
    if (unit.fruitID == kGrass) return !world.FindObjectsOfType<GrassItem>().empty();
    for (ProductionItem* m : world.FindObjectsOfType<ProductionItem>())
        if (m->bIsUnlock && m->ProductionItemID == unit.ProductionItemID) return true;
    return false;
}

// Harvesting `crop` now would bury units a machine wants under units nothing takes yet.
bool WouldBury(const World& world, const PlayerController& player, const CropItem& crop) {
    // The hands work as a stack and machines take from its top, so a unit nobody takes blocks
    // those below it. With nothing wanted in the hands there is nothing to bury and the answer is
    // no, whatever the plot grows.
    bool wanted = false;
    for (const auto& unit : player.List_FruitItem)
        if (unit && Taken(world, *unit)) wanted = true;
    if (!wanted) return false;
    for (const auto& unit : crop.List_FruitItemPrefabs)
        if (unit) return !Taken(world, *unit);
    return false;
}

// A pad that takes coins: an unlock pad or a cashier hire pad.
struct Pad {
    engine::Component* component = nullptr;
    long long need = 0, paid = 0;
    bool open = false;
    // Never negative, so a pad paid beyond its need does not seem to lower what must be kept.
    long long remaining() const { return std::max(0LL, need - paid); }
};
// A null component means the object is no pad. The values are read by field name from the
// component's data. A hire pad also counts as open from CurrLevel 4 on, while an unlock pad goes
// by its flag alone.
Pad PadOn(const GameObject& object) {
    Pad pad;
    for (const char* kind : {"UnlockArea", "EmployItem"}) {
        if (engine::Component* c = ComponentNamed(object, kind)) {
            const engine::Json f = FieldsOf(*c);
            pad.component = c;
            pad.need = IntField(f, "int_needCoin");
            pad.paid = IntField(f, "int_getCoin");
            pad.open =
                BoolField(f, "bIsUnlocked") || (std::string(kind) == "EmployItem" && IntField(f, "CurrLevel") >= 4);
            return pad;
        }
    }
    return pad;
}

std::string Describe(const GameObject& object) {
    const Vector3 p = object.transform().position();
    char where[64];
    std::snprintf(where, sizeof where, " at (%.1f, %.1f)", p.x, p.z);
    return "\"" + object.name() + "\"" + where;
}

}  // namespace

Autoplayer::Autoplayer(Style style) : style_(std::move(style)) {}

// Forgets what belongs to one world without ending its touches; Release does that and needs the
// world still there. The stuck reason, the earnings and the delivery count are not touched here.
void Autoplayer::Reset() {
    action_ = {};
    stick_ = {};
    path_.clear();
    plannedAt_ = -100;
    tapDown_ = false;
    triedCoins_.clear();
    carriedProducts_ = 0;
    padStillSince_ = -1;
    bootSince_ = -1;
}

void Autoplayer::Release(World& world) {
    stick_.Release(world);
    // Touch 1 belongs to Tap and is ended at the point where it began.
    if (tapDown_) engine::InputSystem::Of(world).TouchEnd(1, tapPoint_);
    tapDown_ = false;
}

void Autoplayer::GiveUp(const std::string& why) {
    // The first reason stays, since later ones would only hide the cause.
    if (stuckReason_.empty()) stuckReason_ = why;
}

void Autoplayer::Frame(World& world, double now) {
    if (stuck()) return;
    PlayerController* player = FindPlayer(world);
    if (!player) {
        // Booting: the consent panel, the loading bar.
        if (!HandlePanels(world, now)) doing_ = "waiting for the game to load";
        // A value of -1 means no wait is under way. The clock starts with the first frame without
        // a player and is cleared when one appears, so each loading phase has its own 60 seconds.
        if (bootSince_ < 0) bootSince_ = now;
        if (now - bootSince_ > 60) GiveUp("the game scene did not come up within a minute of booting");
        return;
    }
    bootSince_ = -1;
    Watch(world, *player, now);
    // Watch may have given up in this very frame. The stick is let go now because the check at the
    // top ends all later frames before they could do it.
    if (stuck()) {
        stick_.Release(world);
        return;
    }
    if (HandlePanels(world, now)) return;
    // The action holds an instance id and not a pointer, so an object destroyed since the last
    // frame is simply not found.
    GameObject* target = action_.target ? world.FindByInstanceId(action_.target) : nullptr;
    // None and Wait work without a target, so a missing one does not end them.
    const bool gone =
        action_.kind != Kind::None && action_.kind != Kind::Wait && (!target || !target->activeInHierarchy());
    if (action_.kind == Kind::None || gone) {
        action_ = Choose(world, *player, now);
        // Execute measures its time limits from here; the choosing methods do not set it.
        action_.started = now;
    }
    Execute(world, *player, now);
}

// ---------------------------------------------------------------------------------------------
// Choosing what to do next.

Autoplayer::Action Autoplayer::Choose(World& world, PlayerController& player, double now) {
    // Execute refreshes officeVisitedAt_ on every frame spent inside the office, so the 60 second
    // pause below runs from leaving it. Without the pause, coins left over would send the player
    // straight back.
    Action a;
    // Staff when it pays off (WantsToSpend keeps what the next pad needs, unless staff-early).
    if (now - officeVisitedAt_ > 60 && ToStaffOffice(world, player, a)) return a;
    a = {};
    if (GameObject* goal = GuideGoal(player)) {
        if (ForGuide(world, player, *goal, a)) return a;
    }
    // ForGuide writes the target before it knows whether it can help, so a refused attempt is
    // wiped before Earn fills the action.
    a = {};
    if (Earn(world, player, a, 0)) return a;
    a.kind = Kind::Wait;
    a.what = "waiting for something to ripen";
    return a;
}

// Picks the step by the components found on the goal, and the order of the tests decides when an
// object has several. False means the guide offers nothing to do now, and Choose falls back to
// Earn.
bool Autoplayer::ForGuide(World& world, PlayerController& player, GameObject& goal, Action& out) {
    out.target = goal.instanceId();
    const Pad pad = PadOn(goal);
    if (pad.component) {
        const long long coins = UserDataManager::Instance().GetCoin();
        // With a need of 200 and 150 already paid, 50 coins are enough to go. The idler style goes
        // with any coins at all and pays in parts.
        if (coins >= pad.remaining() || (coins > 0 && style_.idler)) {
            out.kind = Kind::Pay;
            out.what = "paying the pad " + Describe(goal);
            return true;
        }
        // Short of coins: staff first if the style says so, else earn.
        if (style_.staffEarly && ToStaffOffice(world, player, out)) return true;
        return Earn(world, player, out, 0);
    }
    if (ComponentNamed(goal, "HREmployItem")) {
        out.kind = Kind::Visit;
        out.what = "opening the staff office " + Describe(goal);
        return true;
    }
    // Piles with bIsGuide set pass this test by and end in the plain walk at the bottom.
    if (const GoldSpawner* pile = goal.GetComponent<GoldSpawner>(); pile && !pile->bIsGuide) {
        // The arrow stays on the last pile once the guide is over: nothing to do there but
        // pick up what lies on it.
        if (Alive(pile->goldReferences) == 0) return false;
        out.kind = Kind::Coins;
        out.what = "collecting the coins of " + Describe(goal);
        return true;
    }
    if (CropItem* crop = goal.GetComponent<CropItem>()) {
        // A harvest nothing takes yet stays in the hands until its machine opens: come with the
        // hands nearly full of products, so few slots are lost to it and no wanted unit lies
        // under it.
        bool parked = false;
        for (const auto& unit : crop->List_FruitItemPrefabs)
            if (unit) parked = !Taken(world, *unit);
        // With a limit of 10 and 5 in hand the room is 5, so other work is looked for first; with
        // 8 in hand the room is 2 and the harvest may go ahead. A trip for coins does not count as
        // such work, since it does not fill the hands.
        const int room = player.Int_MaxFruit - player.currIndex;
        if (parked && (room > 3 || WouldBury(world, player, *crop)) && Ripe(*crop) > 0) {
            Action work;
            if (Earn(world, player, work, 0) && work.kind != Kind::Coins) {
                out = work;
                return true;
            }
        }
        // Hands with another kind that a machine wants: hand that in first.
        bool otherKind = false;
        for (const auto& unit : player.List_FruitItem)
            if (unit && unit->fruitID != YieldOf(*crop).fruit && Taken(world, *unit)) otherKind = true;
        // Clearing the hands comes before the harvest, because new units would land on top of the
        // ones a machine is waiting for.
        if (otherKind) {
            Action work;
            if (Earn(world, player, work, 0)) {
                out = work;
                return true;
            }
        }
        if (Ripe(*crop) > 0 && !player.GetMaxFruit() && !WouldBury(world, player, *crop)) {
            out.kind = Kind::Visit;
            out.what = "harvesting " + Describe(goal);
            return true;
        }
        // Nothing can be picked here at the moment. The harvest target is wiped, so a Wait from
        // here carries only its text; it lasts a second and then the choice is made afresh.
        out = {};
        if (Earn(world, player, out, 0)) return true;
        out.kind = Kind::Wait;
        out.what = "waiting for " + Describe(goal) + " to ripen";
        return true;
    }
    if (ProductionItem* machine = goal.GetComponent<ProductionItem>()) {
        bool carries = false;
        for (const auto& unit : player.List_FruitItem)
            if (unit && unit->ProductionItemID == machine->ProductionItemID) carries = true;
        // Two reasons make the visit worthwhile: a carried unit fits and a place is free, or
        // products lie ready and the hands have room. Otherwise walking in would change nothing
        // and the player would keep coming back.
        if ((carries && FreePlaces(*machine) > 0) || (Alive(machine->List_ProductItem) > 0 && !player.GetMaxFruit())) {
            out.kind = Kind::Visit;
            out.what = "using the machine " + Describe(goal);
            return true;
        }
        out = {};
        // Bring it something it takes.
        for (CropItem* crop : world.FindObjectsOfType<CropItem>()) {
            // The first ripe plot that feeds this machine is taken, not the nearest one.
            if (YieldOf(*crop).machine == machine->ProductionItemID && Ripe(*crop) > 0 && !player.GetMaxFruit()) {
                out.kind = Kind::Visit;
                out.target = crop->gameObject().instanceId();
                out.what = "harvesting " + Describe(crop->gameObject()) + " for " + Describe(goal);
                return true;
            }
        }
        return Earn(world, player, out, 0);
    }
    if (ShelvesItem* shelf = goal.GetComponent<ShelvesItem>()) {
        // The shelf takes from the top of the stack only.
        const ProductItem* top = player.List_ProductItem.empty() ? nullptr : player.List_ProductItem.back().get();
        if (top && top->productID == shelf->ProductID) {
            out.kind = Kind::Visit;
            out.what = "stocking the shelf " + Describe(goal);
            return true;
        }
        out = {};
        // The shelf's product is passed on as the focus, so harvests that lead to it weigh more in
        // Earn.
        return Earn(world, player, out, shelf->ProductID);
    }
    if (GrassItem* trough = goal.GetComponent<GrassItem>()) {
        (void)trough;
        for (const auto& unit : player.List_FruitItem) {
            if (unit && unit->fruitID == kGrass) {
                out.kind = Kind::Visit;
                out.what = "feeding the trough " + Describe(goal);
                return true;
            }
        }
        out = {};
        // MakeProduct leaves the action untouched when it fails, so Earn can go on with the same
        // empty one.
        return MakeProduct(world, player, kGrass, out) || Earn(world, player, out, 0);
    }
    // A coin pile, a cash desk, a plain guide spot: walking in is the step.
    out.kind = Kind::Visit;
    out.what = "walking to the guide's goal " + Describe(goal);
    return true;
}

// With 500 coins, a cost of 100 and a pad that still needs 450, the 400 left are too few and the
// answer is no; at 300 it is yes. Without a pad as the goal, anything affordable may be bought.
// The staff-early style skips this reserve.
bool Autoplayer::WantsToSpend(World& world, long long cost) const {
    const long long coins = UserDataManager::Instance().GetCoin();
    if (cost < 0 || coins < cost) return false;
    if (style_.staffEarly) return true;
    // Only what the next pad does not need.
    const PlayerController* player = FindPlayer(world);
    GameObject* goal = player ? GuideGoal(*player) : nullptr;
    const Pad pad = goal ? PadOn(*goal) : Pad{};
    return coins - cost >= (pad.component ? pad.remaining() : 0);
}

bool Autoplayer::ToStaffOffice(World& world, PlayerController& player, Action& out) {
    (void)player;
    // Stays -1 when no row can be raised further, and WantsToSpend then answers no, so the office
    // is not visited for nothing.
    long long cheapest = -1;
    for (int row = 1; row <= kLevelRows; ++row) {
        const long long cost = NextLevelCost(row);
        if (cost >= 0 && (cheapest < 0 || cost < cheapest)) cheapest = cost;
    }
    if (!WantsToSpend(world, cheapest)) return false;
    for (engine::Component* office : ComponentsNamed(world, "HREmployItem")) {
        engine::Bounds box;
        // An office without trigger bounds cannot be walked into, so the next one is tried.
        if (!TriggerBounds(office->gameObject(), box)) continue;
        out.kind = Kind::Visit;
        out.target = office->gameObject().instanceId();
        out.what = "buying staff in the office " + Describe(office->gameObject());
        return true;
    }
    return false;
}

// Finds the nearest plot whose units are of the given kind, are ripe and would not bury anything
// wanted. It looks only at what plots yield and does not plan the way through a machine.
bool Autoplayer::MakeProduct(World& world, PlayerController& player, int product, Action& out) {
    if (player.GetMaxFruit()) return false;
    const Vector3 at = player.transform().position();
    CropItem* best = nullptr;
    float bestDistance = 1e9f;
    for (CropItem* crop : world.FindObjectsOfType<CropItem>()) {
        engine::Bounds box;
        if (!TriggerBounds(crop->gameObject(), box) || Ripe(*crop) == 0 || YieldOf(*crop).fruit != product ||
            WouldBury(world, player, *crop))
            continue;
        const float d = FlatDistance(at, box.center);
        if (d < bestDistance) best = crop, bestDistance = d;
    }
    if (!best) return false;
    out.kind = Kind::Visit;
    out.target = best->gameObject().instanceId();
    out.what = "harvesting " + Describe(best->gameObject());
    return true;
}

// Works through a fixed ranking and returns at the first step that applies: empty the hands, fetch
// a worthwhile pile, collect products, harvest, then the leftovers. Emptying comes first because
// full hands rule out most of the later steps. A focusProduct of 0 means no preference.
bool Autoplayer::Earn(World& world, PlayerController& player, Action& out, int focusProduct) {
    const Vector3 at = player.transform().position();
    const auto shelves = world.FindObjectsOfType<ShelvesItem>();
    const auto machines = world.FindObjectsOfType<ProductionItem>();
    // The nearest unlocked shelf for this product with a free place, or null. Steps 1, 4 and 5 all
    // use it, so nothing is fetched or harvested there without a place to sell it.
    auto shelfWithRoom = [&](int product) -> ShelvesItem* {
        ShelvesItem* best = nullptr;
        float bestDistance = 1e9f;
        for (ShelvesItem* s : shelves) {
            if (!s->GetIsUnlocked() || s->ProductID != product || s->GetUnusedPosCount() == 0) continue;
            const float d = FlatDistance(at, s->transform().position());
            if (d < bestDistance) best = s, bestDistance = d;
        }
        return best;
    };
    auto visit = [&](GameObject& object, const std::string& what) {
        out.kind = Kind::Visit;
        out.target = object.instanceId();
        out.what = what + " " + Describe(object);
        return true;
    };

    // 1. Carried products go to a shelf of theirs.
    if (!player.List_ProductItem.empty() && player.List_ProductItem.back()) {
        const int product = player.List_ProductItem.back()->productID;
        if (ShelvesItem* shelf = shelfWithRoom(product)) return visit(shelf->gameObject(), "stocking the shelf");
    }
    // 2. Carried harvest goes to a machine (or the trough) that takes it.
    if (!player.List_FruitItem.empty() && player.List_FruitItem.back()) {
        // Only the top unit is looked at, because that is the one a machine takes next.
        const FruitItem& unit = *player.List_FruitItem.back();
        if (unit.fruitID == kGrass) {
            for (GrassItem* trough : world.FindObjectsOfType<GrassItem>())
                if (!trough->bHaveGrass) return visit(trough->gameObject(), "feeding the trough");
        }
        // A full machine is skipped even if it is nearer, as walking into it would hand over
        // nothing.
        ProductionItem* best = nullptr;
        float bestDistance = 1e9f;
        for (ProductionItem* m : machines) {
            if (!m->bIsUnlock || m->ProductionItemID != unit.ProductionItemID || FreePlaces(*m) == 0) continue;
            const float d = FlatDistance(at, m->transform().position());
            if (d < bestDistance) best = m, bestDistance = d;
        }
        if (best) return visit(best->gameObject(), "feeding the machine");
        // Every machine of its kind is full: stand in one; it hands out its products as it makes
        // room, and trades one unit for one product with full hands.
        for (ProductionItem* m : machines)
            if (m->bIsUnlock && m->ProductionItemID == unit.ProductionItemID && Alive(m->List_ProductItem) > 0)
                return visit(m->gameObject(), "making room in");
    }
    // 3. Coins lying about, when there are enough of them to be worth the walk.
    GoldSpawner* richest = nullptr;
    int most = 0;
    for (GoldSpawner* pile : world.FindObjectsOfType<GoldSpawner>()) {
        int n = 0;
        // Left out are coins that cannot be picked up yet, coins already flying to someone and
        // coins tried before.
        for (const auto& coin : pile->goldReferences)
            if (coin && coin->bCanGet && !coin->bStartMove && !triedCoins_.count(coin->gameObject().instanceId())) ++n;
        if (n > most) richest = pile, most = n;
    }
    // Smaller piles are not forgotten: step 6 takes them when no harvest is worth doing.
    if (richest && most >= 5) {
        out.kind = Kind::Coins;
        out.target = richest->gameObject().instanceId();
        out.what = "collecting the coins of " + Describe(richest->gameObject());
        return true;
    }
    // 4. Finished products whose shelf has room.
    if (!player.GetMaxFruit()) {
        for (ProductionItem* m : machines) {
            for (const auto& product : m->List_ProductItem) {
                if (product && m->bIsUnlock && shelfWithRoom(product->productID))
                    return visit(m->gameObject(), "collecting products from");
            }
        }
    }
    // 5. The harvest that earns most per minute: price × what the shelf takes, over the walk.
    // Units go on top of what is carried; the machines take from the top, kind by kind.
    if (!player.GetMaxFruit()) {
        CropItem* best = nullptr;
        double bestRate = 0;
        // The lower bound keeps the division further down sound when the speed is 0 or very small.
        const float speed = std::max(0.5f, player.moveSpeed);
        const int room = std::max(1, player.Int_MaxFruit - player.currIndex);
        for (CropItem* crop : world.FindObjectsOfType<CropItem>()) {
            engine::Bounds box;
            if (!TriggerBounds(crop->gameObject(), box)) continue;
            const int ripe = Ripe(*crop);
            if (ripe == 0 || WouldBury(world, player, *crop)) continue;
            const Yield yield = YieldOf(*crop);
            // The walk starts with the way to the plot; the legs after the harvest are added
            // below, depending on what the plot yields.
            double value = 0, walk = FlatDistance(at, box.center);
            if (yield.fruit == kGrass) {
                bool hungry = false;
                for (GrassItem* trough : world.FindObjectsOfType<GrassItem>())
                    if (!trough->bHaveGrass)
                        hungry = true, walk += FlatDistance(box.center, trough->transform().position());
                // With every trough already filled, more grass would only take up space in the
                // hands.
                if (!hungry) continue;
                // Grass has no shelf price in this reckoning, so a fixed 10 lets it compete with
                // other harvests.
                value = 10;
            } else {
                ProductionItem* machine = nullptr;
                for (ProductionItem* m : machines)
                    if (m->bIsUnlock && m->ProductionItemID == yield.machine && FreePlaces(*m) > 0) machine = m;
                ShelvesItem* shelf = shelfWithRoom(yield.fruit);
                if (!machine || !shelf) continue;
                // The tightest limit counts: 6 ripe, room for 8, 4 free places and 5 shelf places
                // give 4 units, worth 40 at a price of 10.
                const int units = std::min({ripe, room, FreePlaces(*machine), shelf->GetUnusedPosCount()});
                value = double(Price(yield.fruit)) * units;
                // The leg between plot and machine counts twice, then comes the way from the
                // machine to the shelf.
                walk += FlatDistance(box.center, machine->transform().position()) * 2 +
                        FlatDistance(machine->transform().position(), shelf->transform().position());
            }
            // A strong preference but no command: a harvest worth more than four times as much at
            // the same distance still wins.
            if (focusProduct && yield.fruit == focusProduct) value *= 4;
            // A value of 40 over a walk of 12 at speed 3 gives 40 / (4 + 4) = 5. The added 4
            // seconds keep a worthless plot underfoot from beating a rich one a few steps away.
            const double rate = value / (walk / speed + 4);
            if (rate > bestRate) best = crop, bestRate = rate;
        }
        if (best) return visit(best->gameObject(), "harvesting");
    }
    // 6. Any coins at all.
    if (richest && most > 0) {
        out.kind = Kind::Coins;
        out.target = richest->gameObject().instanceId();
        out.what = "collecting the coins of " + Describe(richest->gameObject());
        return true;
    }
    // 7. A machine that has products, even when no shelf has room now (customers will make some).
    if (!player.GetMaxFruit() && player.List_ProductItem.empty()) {
        for (ProductionItem* m : machines)
            if (m->bIsUnlock && Alive(m->List_ProductItem) > 0)
                return visit(m->gameObject(), "collecting products from");
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Doing it.

long long Autoplayer::Signature(World& world, const PlayerController& player) const {
    (void)world;
    // Folds the hands, the units in flight, the coins and the guide step into one number. Execute
    // only asks whether it changed. The different factors keep changes in the same frame from
    // cancelling out: one unit more and one coin less still gives 1000003 - 7.
    const auto& data = UserDataManager::Instance();
    return static_cast<long long>(player.List_FruitItem.size()) * 1000003LL +
           static_cast<long long>(player.List_ProductItem.size()) * 10007LL + player.GettingFruitCount * 101LL +
           data.GetCoin() * 7LL + data.GetGuideIndex() * 1000000007LL;
}

// Does one frame of the current action and is called again until the action is cleared. Clearing
// it is how the player moves on, as Frame then chooses anew. The count of carried products is
// compared first, before this frame's steering, with the count of the frame before.
void Autoplayer::Execute(World& world, PlayerController& player, double now) {
    // Products that left the hands inside a shelf were put there by the player.
    if (player.List_ProductItem.size() < carriedProducts_ && action_.entered && action_.target) {
        // Going from 5 products to 3 while inside a shelf adds 2 deliveries; the same drop
        // elsewhere is not counted.
        if (GameObject* t = world.FindByInstanceId(action_.target); t && t->GetComponent<ShelvesItem>())
            playerDeliveries_ += static_cast<int64_t>(carriedProducts_ - player.List_ProductItem.size());
    }
    carriedProducts_ = player.List_ProductItem.size();

    GameObject* target = action_.target ? world.FindByInstanceId(action_.target) : nullptr;
    doing_ = action_.what;
    // The stick is centred as well, so the character does not drift on with the last direction
    // until the next action steers.
    auto done = [&]() {
        action_ = {};
        stick_.Steer(world, Vector3::zero, player.offsetRotation);
    };
    switch (action_.kind) {
        case Kind::None:
            stick_.Steer(world, Vector3::zero, player.offsetRotation);
            return;
        case Kind::Wait:
            stick_.Steer(world, Vector3::zero, player.offsetRotation);
            // One second at a time, so new chances are noticed soon without a full choice on each
            // frame.
            if (now >= action_.started + 1) action_ = {};
            return;
        case Kind::Coins: {
            GoldSpawner* pile = target ? target->GetComponent<GoldSpawner>() : nullptr;
            if (!pile) return done();
            MoveCoin* nearest = nullptr;
            float bestDistance = 1e9f;
            const Vector3 at = player.transform().position();
            // The nearest coin is looked for again on each frame, since coins vanish as they are
            // picked up on the way.
            for (const auto& ref : pile->goldReferences) {
                MoveCoin* coin = ref.get();
                if (!coin || !coin->bCanGet || coin->bStartMove || triedCoins_.count(coin->gameObject().instanceId()))
                    continue;
                const float d = FlatDistance(at, coin->transform().position());
                if (d < bestDistance) nearest = coin, bestDistance = d;
            }
            if (!nearest) return done();
            // A coin that was reached is marked even if it still lies there, otherwise the player
            // would stand on it for good.
            if (WalkTo(world, player, nearest->transform().position(), now))
                triedCoins_.insert(nearest->gameObject().instanceId());
            if (now - action_.started > 30) {
                // Coins it cannot get to are not chased again.
                for (const auto& ref : pile->goldReferences)
                    if (ref) triedCoins_.insert(ref->gameObject().instanceId());
                done();
            }
            return;
        }
        case Kind::Visit:
        case Kind::Pay:
        case Kind::Panel: {
            if (!target) return done();
            // The test is limited to the first 0.05 seconds. Being inside later means the player
            // has just walked in, which is the entry that is wanted.
            if (!action_.entered && !action_.leaving && Inside(player, *target) && now - action_.started < 0.05)
                action_.leaving = true;  // already standing in it: its trigger only reacts to a fresh entry
            if (action_.leaving) {
                // Once outside, the mark is dropped and the following frames walk back in. By then
                // the 0.05 seconds are normally over, so the leaving does not start again.
                if (WalkOut(world, player, *target, now)) action_.leaving = false;
                return;
            }
            const bool inside = Inside(player, *target);
            // Paying aims at the middle of the pad; the other visits stop just inside the edge, so
            // that stepping out is quick.
            const Vector3 spot =
                action_.kind == Kind::Pay ? GoalPoint(*target) : EdgePoint(*target, player.transform().position());
            // Until the trigger is entered the player only walks. Entry starts the settling clock
            // and stores the first signature, so later frames can tell whether anything is
            // changing hands. The 120 seconds include any walking out beforehand.
            if (!action_.entered) {
                WalkTo(world, player, spot, now);
                if (inside) {
                    action_.entered = true;
                    action_.settledSince = now;
                    action_.signature = Signature(world, player);
                }
                if (now - action_.started > 120) {
                    const Vector3 p = player.transform().position();
                    char where[80];
                    std::snprintf(where, sizeof where, " (standing at %.1f, %.1f)", p.x, p.z);
                    GiveUp("could not reach " + Describe(*target) + " while " + action_.what + where);
                }
                return;
            }
            // Inside: stay and wait until the hand-over settles.
            WalkTo(world, player, spot, now);
            // A machine feeds on from the top of the stack whatever kind comes next: step out once
            // its own kind is in.
            if (const ProductionItem* machine = target->GetComponent<ProductionItem>()) {
                const FruitItem* top = player.List_FruitItem.empty() ? nullptr : player.List_FruitItem.back().get();
                if (top && top->ProductionItemID != machine->ProductionItemID) {
                    // The stick is not centred here; the next frame chooses a new action and
                    // steers from there.
                    action_ = {};
                    return;
                }
            }
            // Each change starts the settling clock again, so a long hand-over is not cut off as
            // long as something keeps moving.
            const long long signature = Signature(world, player);
            if (signature != action_.signature) {
                action_.signature = signature;
                action_.settledSince = now;
            }
            if (action_.kind == Kind::Pay) {
                const Pad pad = PadOn(*target);
                const long long coins = UserDataManager::Instance().GetCoin();
                // The visit also ends when the guide points elsewhere, which happens once this pad
                // has done its part.
                if (!pad.component || pad.open || GuideGoal(player) != target) return done();
                // The clock restarts whenever the paid amount differs from the last one seen,
                // which includes coming to another pad.
                if (pad.paid != padPaid_) {
                    padPaid_ = pad.paid;
                    padStillSince_ = now;
                }
                // With no coins left and nothing changing for a second, the player goes off to
                // earn and can come back to pay the rest.
                if (coins <= 0 && now - action_.settledSince > 1) return done();
                // Both clocks must run out. The pad's own clock may still date from an earlier
                // visit, so on its own it could report a fault right after entry; settledSince is
                // set anew at each entry.
                if (coins > 0 && padStillSince_ >= 0 && now - padStillSince_ > padPatience &&
                    now - action_.settledSince > padPatience) {
                    char buf[160];
                    std::snprintf(buf, sizeof buf, " takes no more coins: %lld of %lld paid, %lld in hand", pad.paid,
                                  pad.need, coins);
                    GiveUp("the pad " + Describe(*target) + buf);
                }
                return;
            }
            if (ComponentNamed(*target, "HREmployItem")) {
                // Set on each frame inside, so Choose counts its pause from the last moment in the
                // office. Every purchase changes the coins and with them the signature, which
                // keeps the player here while buying goes on.
                officeVisitedAt_ = now;
                // The panel opens while standing here; HandlePanels buys. Leave once it settles.
                if (now - action_.settledSince > 1.5) done();
                return;
            }
            // Units still on their way to the hands show in GettingFruitCount, and the player
            // stays until they have landed.
            if (now - action_.settledSince > kSettle && player.GettingFruitCount <= 0) return done();
            // The limit is 12 + 120 = 132 seconds from the start of the action, the walk included,
            // and ends visits in which something keeps changing.
            if (now - action_.started > kMaxDwell + 120) done();
            return;
        }
    }
}

namespace {

// Whether the segment a-b crosses the box (ground plane only).
bool Crosses(Vector3 a, Vector3 b, const engine::Bounds& box) {
    // t0 and t1 bound the part of the segment that lies within the box on the axes seen so far.
    // From (0, 0) to (10, 0) with a box from 4 to 6 in x and -1 to 1 in z, x leaves 0.4 to 0.6 and
    // z takes nothing away, so it crosses. Merely touching an edge does not count.
    float t0 = 0, t1 = 1;
    const float d[2] = {b.x - a.x, b.z - a.z}, p[2] = {a.x, a.z};
    const float lo[2] = {box.min().x, box.min().z}, hi[2] = {box.max().x, box.max().z};
    for (int i = 0; i < 2; ++i) {
        // A segment that hardly moves along this axis is in or out for its whole length; dividing
        // by its length here would blow up.
        if (std::fabs(d[i]) < 1e-6f) {
            if (p[i] <= lo[i] || p[i] >= hi[i]) return false;
            continue;
        }
        float ta = (lo[i] - p[i]) / d[i], tb = (hi[i] - p[i]) / d[i];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta), t1 = std::min(t1, tb);
        if (t0 >= t1) return false;
    }
    return true;
}

// The shortest way through `route` that crosses none of the boxes, going round their corners.
std::vector<Vector3> AroundBoxes(const std::vector<Vector3>& route, const std::vector<engine::Bounds>& boxes) {
    auto clear = [&](Vector3 a, Vector3 b) {
        for (const auto& box : boxes)
            if (Crosses(a, b, box)) return false;
        return true;
    };
    // A route that is already clear comes back unchanged, so the search runs only when a box is in
    // the way.
    bool fine = true;
    for (size_t i = 0; i + 1 < route.size() && fine; ++i) fine = clear(route[i], route[i + 1]);
    if (fine || boxes.empty()) return route;
    // The route's own points come first, so node 0 is the start and route.size() - 1 the goal; the
    // box corners are appended after them.
    std::vector<Vector3> nodes = route;
    const size_t goal = route.size() - 1;
    for (const auto& box : boxes) {
        // Corners are moved out by this margin, so that a line along the side of a box does not
        // cross it.
        const float m = 0.3f;
        const Vector3 lo = box.min() - Vector3(m, 0, m), hi = box.max() + Vector3(m, 0, m);
        for (Vector3 c :
             {Vector3(lo.x, 0, lo.z), Vector3(lo.x, 0, hi.z), Vector3(hi.x, 0, lo.z), Vector3(hi.x, 0, hi.z)}) {
            c.y = route.front().y;
            bool inside = false;
            // The height of the tested box is put in, which makes this a test on the ground plane
            // only. A corner inside a neighbouring box is no use as a turning point.
            for (const auto& other : boxes) inside |= other.Contains(Vector3(c.x, other.center.y, c.z));
            if (!inside) nodes.push_back(c);
        }
    }
    // Dijkstra over the visibility graph; route corners stay joined in order.
    const size_t n = nodes.size();
    std::vector<float> dist(n, 1e30f);
    std::vector<size_t> from(n, SIZE_MAX);
    std::vector<bool> done(n, false);
    dist[0] = 0;
    for (size_t k = 0; k < n; ++k) {
        size_t u = SIZE_MAX;
        for (size_t i = 0; i < n; ++i)
            if (!done[i] && (u == SIZE_MAX || dist[i] < dist[u])) u = i;
        // Either all nodes are done or the rest cannot be reached from the start.
        if (u == SIZE_MAX || dist[u] >= 1e30f) break;
        done[u] = true;
        if (u == goal) break;
        for (size_t v = 0; v < n; ++v) {
            if (done[v]) continue;
            // Two nodes are joined when the straight line between them crosses no box; nothing but
            // the boxes is looked at here.
            if (!clear(nodes[u], nodes[v])) continue;
            const float d = dist[u] + FlatDistance(nodes[u], nodes[v]);
            if (d < dist[v]) dist[v] = d, from[v] = u;
        }
    }
    // No way round exists, so the original route is used and leads through a box rather than
    // leaving the player standing.
    if (from[goal] == SIZE_MAX) return route;
    std::vector<Vector3> way;
    // Follows the links back from the goal. The start has no predecessor, which ends the loop, and
    // the list is then turned round.
    for (size_t at = goal; at != SIZE_MAX; at = from[at]) way.push_back(nodes[at]);
    std::reverse(way.begin(), way.end());
    return way;
}

}  // namespace

// Steers for one frame towards the goal and returns true, with the stick centred, once the goal is
// within reach. It has to be called each frame; the path is kept between calls.
bool Autoplayer::WalkTo(World& world, PlayerController& player, Vector3 goal, double now) {
    const Vector3 at = player.transform().position();
    // One and a half steps at 60 frames a second: speed 6 gives 0.15, while speed 4 would give 0.1
    // and is raised to 0.12. A smaller reach would let the character step over the goal and swing
    // back and forth.
    const float reach = std::max(0.12f, player.moveSpeed / 60.0f * 1.5f);
    if (FlatDistance(at, goal) <= reach) {
        stick_.Steer(world, Vector3::zero, player.offsetRotation);
        return true;
    }
    // A plan is kept for at most 2 seconds, so plots to avoid and the character's real position
    // are taken in again. A goal that moved by 0.3 or less does not cause a new plan.
    if (path_.empty() || FlatDistance(goal, pathGoal_) > 0.3f || now - plannedAt_ > 2) {
        path_.clear();
        corner_ = 0;
        pathGoal_ = goal;
        plannedAt_ = now;
        const engine::NavMeshPath nav = engine::NavMeshSystem::Of(world).CalculatePath(at, goal);
        // The character's own position and the goal are always in the path, so without a valid
        // route on the mesh it becomes a straight line.
        path_.push_back(at);
        if (nav.status != engine::NavMeshPathStatus::Invalid)
            path_.insert(path_.end(), nav.corners.begin(), nav.corners.end());
        path_.push_back(goal);  // the last stretch leaves the mesh when the goal lies off it
        // Plots on the way would fill the hands with what is not wanted now: go round them.
        std::vector<engine::Bounds> avoid;
        engine::Vector3 half(0.4f, 0, 0.4f);
        if (const engine::Collider* own = player.gameObject().GetComponent<engine::Collider>())
            half = own->bounds().extents;
        // Full hands pick nothing up, so plots are then no obstacle.
        if (!player.GetMaxFruit()) {
            GameObject* target = action_.target ? world.FindByInstanceId(action_.target) : nullptr;
            for (CropItem* crop : world.FindObjectsOfType<CropItem>()) {
                engine::Bounds box;
                if (&crop->gameObject() == target || !TriggerBounds(crop->gameObject(), box)) continue;
                // Growing the plot by half the character's size lets the planner treat the
                // character as a point.
                box.extents = box.extents + Vector3(half.x, 0, half.z);
                // Already touching it, or the goal is in it: no way round.
                if (box.Contains(Vector3(at.x, box.center.y, at.z)) ||
                    box.Contains(Vector3(goal.x, box.center.y, goal.z)))
                    continue;
                // This extra distance comes after the test above. A character standing just inside
                // it is not touching the plot, so the plot is still one to go round.
                box.extents = box.extents + Vector3(0.25f, 0, 0.25f);
                avoid.push_back(box);
            }
        }
        path_ = AroundBoxes(path_, avoid);
    }
    while (corner_ + 1 < path_.size() && FlatDistance(at, path_[corner_]) <= reach) ++corner_;
    // The loop above never steps past the last corner, so the index is valid and the final stretch
    // leads to the goal.
    const Vector3 to = path_[corner_] - at;
    stick_.Steer(world, Vector3(to.x, 0, to.z), player.offsetRotation);
    return false;
}

// Returns true once the player no longer touches the trigger; until then it walks to the nearest
// of four points beyond its sides.
bool Autoplayer::WalkOut(World& world, PlayerController& player, GameObject& object, double now) {
    if (!Inside(player, object)) {
        stick_.Steer(world, Vector3::zero, player.offsetRotation);
        return true;
    }
    engine::Bounds box;
    // Inside answered yes just above, which it does only when bounds were found, so the box is
    // filled here.
    TriggerBounds(object, box);
    engine::Vector3 half(0.5f, 0, 0.5f);
    if (const engine::Collider* own = player.gameObject().GetComponent<engine::Collider>())
        half = own->bounds().extents;
    const Vector3 at = player.transform().position();
    // Half a trigger of 2 and half a character of 0.4 give 2.9 from the centre, which leaves a gap
    // of 0.5 between the two.
    const float mx = box.extents.x + half.x + 0.5f, mz = box.extents.z + half.z + 0.5f;
    const Vector3 exits[4] = {box.center + Vector3(mx, 0, 0), box.center - Vector3(mx, 0, 0),
                              box.center + Vector3(0, 0, mz), box.center - Vector3(0, 0, mz)};
    Vector3 best = exits[0];
    for (const Vector3& e : exits)
        if (FlatDistance(at, e) < FlatDistance(at, best)) best = e;
    best.y = at.y;
    WalkTo(world, player, best, now);
    return false;
}

// Only begins the touch; HandlePanels ends it on its next call, which tapDown_ tells it to do.
// Returns false for a widget that is missing, hidden or cannot be tapped, so callers can pass a
// null and go on to their next choice.
bool Autoplayer::Tap(World& world, GameObject* widget) {
    if (!widget || !widget->activeInHierarchy()) return false;
    engine::RectTransform* rect = widget->GetComponent<engine::RectTransform>();
    if (!rect || !Stick::TapPoint(*rect, tapPoint_)) return false;
    // The stick's own touch is lifted first, so walking does not go on during the tap.
    stick_.Release(world);
    engine::InputSystem::Of(world).TouchBegin(1, tapPoint_);
    tapDown_ = true;
    return true;
}

// Returns true when it used the frame for a touch, in which case Frame does not steer. The order
// matters: consent and offline earnings come before the employee panel, and closing other dialogs
// comes last.
bool Autoplayer::HandlePanels(World& world, double now) {
    if (tapDown_) {
        engine::InputSystem::Of(world).TouchEnd(1, tapPoint_);
        tapDown_ = false;
        // The pause gives the interface time to react before panels are looked at again, so the
        // same button is not pressed twice for one purpose.
        nextTap_ = now + 0.3;
        return true;
    }
    // Panels are looked for four times a second; a tap takes two frames.
    if (now < nextTap_) return false;
    nextTap_ = now + 0.25;
    // The first start asks for the policy consent.
    for (engine::Component* logo : ComponentsNamed(world, "LogoUIManager")) {
        const engine::Json fields = FieldsOf(*logo);
        if (GameObject* panel = ObjectField(world, fields, "Panel_Policy"); panel && panel->activeInHierarchy()) {
            if (Tap(world, ObjectField(world, fields, "Btn_Accept"))) {
                doing_ = "accepting the policy";
                return true;
            }
        }
    }
    // Offline earnings: collect them.
    for (engine::Component* panel : ComponentsNamed(world, "Panel_Offline")) {
        if (Tap(world, ObjectField(world, FieldsOf(*panel), "Btn_Get"))) {
            doing_ = "collecting the offline earnings";
            return true;
        }
    }
    // The employee panel: its introduction purchase, then the rows worth buying.
    Panel_Employ* employ = world.FindObjectOfType<Panel_Employ>();
    if (!employ || !employ->IsOpen()) return ClosePanels(world);
    const engine::Json fields = FieldsOf(*employ);
    // While the introduction's pointer shows, its purchase button is tried ahead of the ordinary
    // rows, and without the check of what the next pad needs.
    if (GameObject* pointer = ObjectField(world, fields, "go_Guide"); pointer && pointer->activeInHierarchy()) {
        if (Tap(world, ObjectField(world, fields, "Btn_Purchase"))) {
            doing_ = "taking the office's first worker";
            return true;
        }
    }
    // Cheapest first, so every kind of upgrade moves.
    engine::GameObject* button = nullptr;
    long long cheapest = -1;
    for (engine::Component* row : ComponentsNamed(world, "EmployUIItem")) {
        const engine::Json f = FieldsOf(*row);
        const long long cost = NextLevelCost(static_cast<int>(IntField(f, "ID")));
        GameObject* coinButton = ObjectField(world, f, "Btn_Coin");
        // The same spending rule led the player to the office, so a row that would eat into the
        // next pad's coins is passed over here too.
        if (cost < 0 || !coinButton || !WantsToSpend(world, cost)) continue;
        if (cheapest < 0 || cost < cheapest) cheapest = cost, button = coinButton;
    }
    if (button && Tap(world, button)) {
        doing_ = "buying staff";
        return true;
    }
    // Nothing is worth buying now, so the panel is closed and the stick is free again.
    return ClosePanels(world);
}

// Taps the first close button it can find on a component whose type name begins with "Panel_". One
// tap is made per call, so several open dialogs are closed one after another.
bool Autoplayer::ClosePanels(World& world) {
    // A dialog left open covers the stick: close it as a person would.
    std::unordered_map<const std::type_info*, const std::string*> names;  // looked up once per type
    for (engine::Component* c : world.FindObjectsOfType<engine::Component>()) {
        auto [it, added] = names.try_emplace(&typeid(*c), nullptr);
        if (added) it->second = &TypeNameOf(*c);
        const std::string& type = *it->second;
        // The offline panel has its own collect button, which HandlePanels presses, so closing it
        // here is ruled out.
        if (type.rfind("Panel_", 0) != 0 || type == "Panel_Offline" || type == "Panel_Notice") continue;
        const engine::Json fields = FieldsOf(*c);
        for (const char* close : {"Btn_Close", "Btn_CloseBg"}) {
            if (Tap(world, ObjectField(world, fields, close))) {
                doing_ = "closing " + type;
                return true;
            }
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Watching for progress.

void Autoplayer::Watch(World& world, const PlayerController& player, double now) {
    (void)world;
    // Progress is one weighted sum, and any difference from the last sum restarts the clock,
    // downwards as well. Guide step, unlocked pads and staff levels have different factors so that
    // they are unlikely to cancel out.
    auto& data = UserDataManager::Instance();
    long long mark = data.GetGuideIndex() * 1000003LL + data.GetUnlockedCount() * 10007LL;
    for (int i = 0; i < kLevelRows; ++i) mark += data.GetLevel(i) * 101LL;
    // Coins landed on the pad the guide shows count too (a player paying in parts moves on),
    // and so do coins earned towards the next goal.
    if (GameObject* goal = GuideGoal(player)) mark += PadOn(*goal).paid * 7;
    const long long coins = data.GetCoin();
    // Only rises are added, so spending does not undo earnings: 80, 130, 30, 90 adds 50 and 60.
    if (coins > lastCoins_) earned_ += coins - lastCoins_;
    lastCoins_ = coins;
    // Earnings count in steps of 100, so 110 adds 1 to the mark and a trickle of coins does not
    // restart the clock each time.
    mark += earned_ / 100;
    if (mark != progressMark_) {
        progressMark_ = mark;
        progressAt_ = now;
        return;
    }
    // The message names what the player was doing, which is often the best clue to why nothing
    // moved.
    if (now - progressAt_ > patience) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "no progress for %.0f s while ", now - progressAt_);
        GiveUp(buf + (doing_.empty() ? std::string("looking for something to do") : doing_));
    }
}

}  // namespace autoplay
