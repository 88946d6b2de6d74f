#pragma once
// Config row: one localized text: a key and its text in each of the twelve languages.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct ConfLanguageData {
    static constexpr std::string_view TypeName = "ConfLanguageData";

    int32_t ID = 0;                  // row ID
    std::string Key;                 // the text key the code asks for
    std::string SimplifiedChinese;   // language 0
    std::string TraditionalChinese;  // language 1
    std::string English;             // language 2
    std::string Japanese;            // language 3
    std::string Russian;             // language 4
    std::string Korean;              // language 5
    std::string German;              // language 6
    std::string French;              // language 7
    std::string Portuguese;          // language 8
    std::string Spanish;             // language 9
    std::string Hindi;               // language 10
    std::string Indonesian;          // language 11

    // The texts by language index (0 Simplified Chinese ... 11 Indonesian).
    std::array<const std::string*, 12> Texts() const {
        return {&SimplifiedChinese,
                &TraditionalChinese,
                &English,
                &Japanese,
                &Russian,
                &Korean,
                &German,
                &French,
                &Portuguese,
                &Spanish,
                &Hindi,
                &Indonesian};
    }

    template <class V>
    void Fields(V& v) {
        v("ID", ID);
        v("Key", Key);
        v("SimplifiedChinese", SimplifiedChinese);
        v("TraditionalChinese", TraditionalChinese);
        v("English", English);
        v("Japanese", Japanese);
        v("Russian", Russian);
        v("Korean", Korean);
        v("German", German);
        v("French", French);
        v("Portuguese", Portuguese);
        v("Spanish", Spanish);
        v("Hindi", Hindi);
        v("Indonesian", Indonesian);
    }

    bool operator==(const ConfLanguageData&) const = default;
};
