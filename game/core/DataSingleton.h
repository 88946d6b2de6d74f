#pragma once
// A plain object created on first use that also gets an initialisation call once created.

template <class T>
class DataSingleton {
public:
    virtual ~DataSingleton() = default;

    static T& Instance() {
        if (!m_instance) {
            m_instance = new T();
            m_instance->Init();
        }
        return *m_instance;
    }

    // Forgets the stored instance; the next access creates and initialises a new one.
    // OnDispose is deliberately not called.
    static void Release() {
        delete m_instance;
        m_instance = nullptr;
    }

    virtual void Init() = 0;
    virtual void OnDispose() = 0;
    void Startup() {}

protected:
    DataSingleton() = default;

private:
    static inline T* m_instance = nullptr;
};
