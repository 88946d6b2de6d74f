#pragma once
// A plain object created on first use and alive for the rest of the run.

template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!_instance) _instance = new T();
        return *_instance;
    }

    // The instance if one was made, without making one.
    static T* InstanceIfMade() { return _instance; }
    static bool InstanceExists() { return _instance != nullptr; }

    // Drops the instance so the next access builds a fresh one. The game never calls it; tests
    // use it to start from a clean state.
    static void ResetForTests() {
        delete _instance;
        _instance = nullptr;
    }

protected:
    Singleton() = default;

private:
    static inline T* _instance = nullptr;
};
