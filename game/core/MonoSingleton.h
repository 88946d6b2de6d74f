#pragma once
// A manager that is a component on a scene object, placed in a scene or created on demand.
// Managers gather under the persistent object "SingletonRoot", which survives scene changes.
#include <string>

#include "engine/content/TypeName.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

template <class T>
class MonoSingleton : public engine::Component {
public:
    // When this object becomes the instance, move it under the persistent root.
    bool AddToSingletonRoot = false;

    template <class V>
    void Fields(V& v) {
        v("AddToSingletonRoot", AddToSingletonRoot);
    }

    static T& Instance() {
        if (T* alive = _instance.get()) return *alive;
        engine::World* world = engine::World::Current();
        _instance = world->FindObjectOfType<T>();
        if (!_instance) {
            engine::GameObject& object = world->CreateObject(engine::TypeName<T>());
            T& created = object.AddComponent<T>();
            if (!_instance) _instance = &created;
            if (engine::GameObject* root = m_Root.get()) object.transform().SetParent(&root->transform());
        }
        return *_instance.get();
    }

    static bool InstanceExists() { return static_cast<bool>(_instance); }
    static bool IsDestroyed() { return false; }

    void DestroySelf() {
        _instance = nullptr;
        gameObject().world().Destroy(gameObject());
    }

    // Managers that extend the creation hook run these base steps first.
    void OnCreate() override {
        engine::World& world = gameObject().world();
        m_Root = world.Find("SingletonRoot");
        if (!m_Root) {
            engine::GameObject& root = world.CreateObject("SingletonRoot");
            world.DontDestroyOnLoad(root);
            m_Root = &root;
        }
        gameObject().SetName("Singleton_" + gameObject().name());
        if (!_instance) {
            _instance = static_cast<T*>(this);
            if (AddToSingletonRoot) transform().SetParent(&m_Root->transform());
        } else if (&_instance->gameObject() != &gameObject()) {
            world.Destroy(gameObject());
        }
        Init();
    }

    virtual void Init() {}
    virtual void OnDispose() {}
    void Startup() {}

protected:
    static inline engine::Ref<T> _instance;
    static inline engine::Ref<engine::GameObject> m_Root;
};
