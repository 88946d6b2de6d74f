#pragma once
// Shows the text for its key in the current language on the text label of its object, with an
// optional font size per language, and follows language changes while it is enabled (unless
// isStart: then it is filled once, when it starts).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

class LocalizedText : public engine::Component {
public:
    std::string key;
    // Empty, or one font size per language index; 0 or less keeps the label's own size.
    std::vector<int32_t> List_FontSize;
    bool isStart = false;
    // The label's font size when this component was created.
    int32_t fontSizeOriginal = 0;

    template <class V>
    void Fields(V& v) {
        v("key", key);
        v("List_FontSize", List_FontSize);
        v("isStart", isStart);
    }

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

    void UpdateText();

private:
    // The font size for a language: List_FontSize's entry when it is at least 1, else the
    // label's own size.
    int32_t FontSizeFor(int32_t language) const;
};
