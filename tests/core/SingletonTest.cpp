/*
 * Checks when the two singleton bases create, find, keep and drop their instance. The scene-bound
 * kind lives in a World, so each of its tests builds one first; the instance then comes from
 * Instance() or from a component placed in the scene, and its place in the hierarchy decides
 * whether it outlives a scene change. The plain data kind needs no world and lives until Release.
 */
#include <gtest/gtest.h>

#include "game/core/DataSingleton.h"
#include "game/core/MonoSingleton.h"

namespace {

class Manager : public MonoSingleton<Manager> {
public:
    int inits = 0;
    void Init() override { ++inits; }
};

TEST(MonoSingletonTest, InstanceCreatesOneManagerUnderThePersistentRoot) {
    engine::World world;
    Manager& first = Manager::Instance();
    EXPECT_EQ(first.gameObject().name(), "Singleton_Manager");
    ASSERT_NE(first.transform().parent(), nullptr);
    EXPECT_EQ(first.transform().parent()->gameObject().name(), "SingletonRoot");
    EXPECT_EQ(&Manager::Instance(), &first);
    EXPECT_EQ(first.inits, 1);
    world.UnloadCurrentScene();
    EXPECT_TRUE(Manager::InstanceExists()) << "managers under the root survive scene changes";
}

TEST(MonoSingletonTest, SceneObjectFoundBeforeItsCreationHookStaysWhereItIs) {
    engine::World world;
    // The batch holds back creation hooks until EndBatch, so Instance() has to find the component
    // in the scene before its own hook has run.
    world.BeginBatch();
    engine::GameObject& placed = world.CreateObject("Audio");
    Manager& component = placed.AddComponent<Manager>();
    component.AddToSingletonRoot = true;
    EXPECT_EQ(&Manager::Instance(), &component);
    world.EndBatch();
    EXPECT_EQ(placed.name(), "Singleton_Audio");
    EXPECT_EQ(placed.transform().parent(), nullptr) << "already the instance: not moved under the root";
    // The root is still created, although nothing was moved under it.
    EXPECT_NE(world.Find("SingletonRoot"), nullptr);
}

TEST(MonoSingletonTest, LaterCopiesAreDestroyedAndTheFirstKeepsItsPlace) {
    engine::World world;
    engine::GameObject& boot = world.CreateObject("Boot");
    Manager& kept = boot.AddComponent<Manager>();
    // Removing a duplicate destroys its whole object, which here would take the kept instance
    // along.
    boot.AddComponent<Manager>();  // a second component on the same object is left alone
    EXPECT_FALSE(boot.IsDestroyed());

    kept.AddToSingletonRoot = true;  // moves under the root only when it becomes the instance
    engine::GameObject& newcomer = world.CreateObject("Audio");
    Manager& copy = newcomer.AddComponent<Manager>();
    EXPECT_EQ(newcomer.name(), "Singleton_Audio");
    EXPECT_EQ(copy.inits, 1) << "Init still runs before the engine removes it";
    EXPECT_TRUE(newcomer.IsDestroyed());
    world.Step(0.1f);
    EXPECT_EQ(&Manager::Instance(), &kept);
    EXPECT_EQ(world.Find("Singleton_Audio"), nullptr);
}

TEST(MonoSingletonTest, ASceneManagerGoesWithItsSceneAndIsRecreatedOnDemand) {
    engine::World world;
    engine::GameObject& scene = world.CreateObject("Hud");
    scene.AddComponent<Manager>();
    EXPECT_TRUE(Manager::InstanceExists());
    world.UnloadCurrentScene();
    EXPECT_FALSE(Manager::InstanceExists());
    Manager& fresh = Manager::Instance();
    EXPECT_EQ(fresh.gameObject().name(), "Singleton_Manager");
    EXPECT_EQ(fresh.transform().parent()->gameObject().name(), "SingletonRoot");
    // InstanceExists turns false at once, with no world step in between.
    fresh.DestroySelf();
    EXPECT_FALSE(Manager::InstanceExists());
}

class Counted : public DataSingleton<Counted> {
public:
    // Counts constructions across instances, while inits starts at zero in each new one.
    static inline int created = 0;
    int inits = 0;
    void Init() override { ++inits; }
    void OnDispose() override {}
    Counted() { ++created; }
};

TEST(DataSingletonTest, InitRunsOncePerInstanceAndReleaseStartsAgain) {
    // Release comes before the reset: an instance left from earlier would be handed out again and
    // created would stay 0.
    Counted::Release();
    Counted::created = 0;
    Counted& a = Counted::Instance();
    EXPECT_EQ(&Counted::Instance(), &a);
    EXPECT_EQ(a.inits, 1);
    Counted::Release();
    Counted& b = Counted::Instance();
    // The second instance may get the address of the first, so the construction count tells them
    // apart, not the pointer.
    EXPECT_EQ(Counted::created, 2);
    EXPECT_EQ(b.inits, 1);
}

}  // namespace
