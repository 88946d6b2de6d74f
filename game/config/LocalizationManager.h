#pragma once
// Every text of every language, loaded once from the language table in the boot scene, and the
// language in use. Labels look their texts up here by key (a Simplified Chinese phrase) and hear
// about language changes through OnLanguageChange.
//
// Languages are indexed by the order of the table's columns: 0 Simplified Chinese,
// 1 Traditional Chinese, 2 English, 3 Japanese, 4 Russian, 5 Korean, 6 German, 7 French,
// 8 Portuguese, 9 Spanish, 10 Hindi, 11 Indonesian.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/app/Application.h"
#include "engine/scene/Object.h"
#include "game/core/MonoSingleton.h"

// A multicast callback without arguments. A callback is an object and one of its member
// functions; two callbacks are equal when both parts match, so whoever subscribed can
// unsubscribe with the same pair. The same callback may be subscribed several
// times and is then called as often. A callback on a scene object or component expires with it:
// it is skipped and dropped, so a forgotten Unsubscribe cannot reach a destroyed object.
class LanguageChangeEvent {
public:
    class Callback {
    public:
        template <auto Method, class T>
        static Callback Of(T& target) {
            Callback callback(&target, &Tag<Method>, [](void* t) { (static_cast<T*>(t)->*Method)(); });
            if constexpr (std::is_base_of_v<engine::Object, T>) {
                callback.life_ = static_cast<const engine::Object&>(target).LifeToken();
                callback.tiedToLife_ = true;
            }
            return callback;
        }

        // Bound to a scene object that is gone.
        bool Expired() const { return tiedToLife_ && life_.expired(); }

        bool operator==(const Callback& other) const { return target_ == other.target_ && id_ == other.id_; }
        void operator()() const {
            if (!Expired()) invoke_(target_);
        }

    private:
        // One address per bound member function: the identity half of a callback.
        template <auto Method>
        static inline const char Tag = 0;

        Callback(void* target, const void* id, void (*invoke)(void*)) : target_(target), id_(id), invoke_(invoke) {}

        void* target_;
        const void* id_;
        void (*invoke_)(void*);
        engine::Life life_;
        bool tiedToLife_ = false;
    };

    // Adds at the end.
    void Subscribe(const Callback& callback);
    // Removes the last subscription equal to callback; nothing when there is none.
    void Unsubscribe(const Callback& callback);
    bool HasSubscribers() const { return !entries_.empty(); }
    size_t SubscriberCount() const { return entries_.size(); }

    // Calls the subscribers in subscription order, dropping those whose object is gone. Callbacks may subscribe or unsubscribe while
    // this runs: those added are called from the next Invoke on, those removed are not called.
    void Invoke();

private:
    struct Entry {
        Callback callback;
        uint64_t serial;
    };
    bool StillSubscribed(uint64_t serial) const;

    std::vector<Entry> entries_;
    uint64_t nextSerial_ = 1;
};

class LocalizationManager : public MonoSingleton<LocalizationManager> {
public:
    using TextTable = std::unordered_map<std::string, std::string>;

    // Language index → (text key → text). Empty before InitData.
    std::map<int32_t, TextTable> localizedText;
    int32_t currentLanguage = 0;
    LanguageChangeEvent OnLanguageChange;

    // Picks the language (the saved choice, else the device's, which is then saved) and loads
    // the table. The boot scene calls it once, right after the player record is loaded.
    void InitData();

    // The language index for the device's system language.
    int32_t GetDefaultLanguage() const;
    static int32_t LanguageIndexFor(engine::SystemLanguage language);

    // Rebuilds localizedText from rows 1 to LanguageKeyMax of the language table. A row whose
    // key is missing or repeats an earlier row's key throws, naming the row; the previous
    // tables are then kept.
    void LoadLocalizedText();

    // The text for key in the current language, or key itself when there is none.
    std::string GetLocalizedText(const std::string& key) const;

    // Switches the language and tells the subscribers. Does not save the choice.
    void SetLanguage(int32_t language);

    static bool IsLanguageIndex(int32_t language);
};
