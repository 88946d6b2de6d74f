/*
 * Checks how a LocalizedText component fills the Text beside it with the translation of its key
 * and chooses a font size for the current language. The fixture loads the manager's data in
 * English, and MakeLabel builds a label inside a world batch so that its settings are in place
 * when it is enabled. The tests then step the world one frame, switch the language through the
 * shared manager, and read the text, the font size or the number of subscribers to the manager's
 * event. An ordinary label is filled on enabling and follows the event, while a start-only label
 * waits for the first step and never subscribes.
 */
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/ui/Text.h"
#include "game/config/LocalizedText.h"
#include "tests/localization/LocalizationFixture.h"

namespace localization_test {
namespace {

// Differs from the sizes 30, 26 and 18 used below, so a fallback to the label's own size can be
// told apart from a listed one.
constexpr int kOwnSize = 20;

class LocalizedTextTest : public LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        // Tests that expect English text before any SetLanguage call depend on this; English is
        // language index 2.
        Manager().InitData();  // English, from the device
    }

    // Borrowed pointers into the world: they dangle once the object is destroyed. The text pointer
    // is null when the label was made without a Text.
    struct Label {
        engine::GameObject* object;
        engine::Text* text;
        LocalizedText* localized;
    };

    // A label object as a scene would load it: fields set before any hook runs.
    Label MakeLabel(const std::string& key, std::vector<int32_t> sizes = {}, bool isStart = false,
                    bool withText = true) {
        // The batch holds back the hooks. Without it the component could be enabled while its key
        // was still empty and its size list unset.
        world.BeginBatch();
        engine::GameObject& object = world.CreateObject("Label " + key);
        engine::Text* text = nullptr;
        if (withText) {
            text = &object.AddComponent<engine::Text>();
            text->fontSize = kOwnSize;
        }
        auto& localized = object.AddComponent<LocalizedText>();
        localized.key = key;
        localized.List_FontSize = std::move(sizes);
        localized.isStart = isStart;
        // Closing the batch enables the components, so a label that is not start-only already has
        // its text when MakeLabel returns.
        world.EndBatch();
        return {&object, text, &localized};
    }

    // An enabled label that follows the language counts as one; disabled and start-only labels
    // count as none.
    size_t Subscribers() { return Manager().OnLanguageChange.SubscriberCount(); }
};

// A positive entry sets the size for its language, while zero, a negative number or a missing list
// falls back to the label's own size. With 30 at index 2 only, the walk 2, 0, 1, 2 must read 30,
// 20, 20, 30.
TEST_F(LocalizedTextTest, FontSizePerLanguage) {
    struct Case {
        const char* name;
        std::vector<int32_t> sizes;
        std::vector<int> expected;  // per language index
    };
    // Full-length lists keep the short-list warning out of this test.
    std::vector<int32_t> englishOnly(GlobalConfig::LanguageMax, 0);
    englishOnly[2] = 30;
    std::vector<int> ownEverywhere(GlobalConfig::LanguageMax, kOwnSize);
    std::vector<int> thirtyInEnglish = ownEverywhere;
    thirtyInEnglish[2] = 30;
    const Case cases[] = {
        {"no list", {}, ownEverywhere},
        {"all zeros", std::vector<int32_t>(GlobalConfig::LanguageMax, 0), ownEverywhere},
        {"negative sizes", std::vector<int32_t>(GlobalConfig::LanguageMax, -4), ownEverywhere},
        {"30 in English", englishOnly, thirtyInEnglish},
    };
    for (const Case& c : cases) {
        Label label = MakeLabel("金币不足", c.sizes);
        world.Step(1.0f / 60);
        // Walk away from English and back, so a size taken over from the last language shows.
        for (int32_t language : {2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
            Manager().SetLanguage(language);
            EXPECT_EQ(label.text->fontSize, c.expected[static_cast<size_t>(language)])
                << c.name << ", language " << language;
        }
        // Otherwise this label would stay subscribed and react to the language changes of the next
        // case.
        world.DestroyImmediate(*label.object);
    }
}

// A subscriber that never unsubscribes: its subscription ends with its object.
struct ForgetfulListener : engine::Component {
    int calls = 0;
    void Count() { ++calls; }
};

TEST_F(LocalizedTextTest, ASubscriberThatIsDestroyedIsSkippedAndDropped) {
    // Counting relative to this baseline leaves room for subscribers that were there already.
    const size_t before = Subscribers();
    auto& gone = world.CreateObject("gone").AddComponent<ForgetfulListener>();
    auto& stays = world.CreateObject("stays").AddComponent<ForgetfulListener>();
    Manager().OnLanguageChange.Subscribe(LanguageChangeEvent::Callback::Of<&ForgetfulListener::Count>(gone));
    Manager().OnLanguageChange.Subscribe(LanguageChangeEvent::Callback::Of<&ForgetfulListener::Count>(stays));
    Manager().SetLanguage(7);
    ASSERT_EQ(gone.calls, 1);

    // From here on the reference to the destroyed listener dangles, so only the surviving one is
    // read.
    world.DestroyImmediate(gone.gameObject());
    Manager().SetLanguage(3);
    EXPECT_EQ(stays.calls, 2);
    EXPECT_EQ(Subscribers(), before + 1) << "the destroyed subscriber is dropped";
    // A callback built anew from the same method and object matches the one subscribed earlier.
    Manager().OnLanguageChange.Unsubscribe(LanguageChangeEvent::Callback::Of<&ForgetfulListener::Count>(stays));
}

TEST_F(LocalizedTextTest, FollowsLanguageChangesOnlyWhileEnabled) {
    Label label = MakeLabel("金币不足");
    EXPECT_EQ(label.text->text, "Not enough coins");  // filled as soon as it is enabled
    world.Step(1.0f / 60);

    Manager().SetLanguage(3);
    EXPECT_EQ(label.text->text, "コインが足りません");

    label.object->SetActive(false);
    Manager().SetLanguage(5);
    // The label left the event when it was deactivated, so it keeps its Japanese text although the
    // language is now 5.
    EXPECT_EQ(label.text->text, "コインが足りません");
    EXPECT_EQ(Subscribers(), 0u);

    label.object->SetActive(true);
    // Enabling again reads the current language, which makes up for the change that was missed,
    // and subscribes once more.
    EXPECT_EQ(label.text->text, "코인이 부족합니다");
    EXPECT_EQ(Subscribers(), 1u);

    // Switching off the component alone has to behave like deactivating its whole object.
    label.localized->SetEnabled(false);
    Manager().SetLanguage(6);
    label.localized->SetEnabled(true);
    EXPECT_EQ(label.text->text, "Nicht genug Münzen");
}

TEST_F(LocalizedTextTest, StartOnlyLabelKeepsItsFirstText) {
    Label label = MakeLabel("钻石不足", {}, /*isStart=*/true);
    EXPECT_EQ(label.text->text, "");  // not filled before it starts
    world.Step(1.0f / 60);
    EXPECT_EQ(label.text->text, "Not enough diamonds");

    Manager().SetLanguage(4);
    // Toggling the object and stepping again shows that the one-time fill is not repeated on a
    // later enable.
    label.object->SetActive(false);
    label.object->SetActive(true);
    world.Step(1.0f / 60);

    EXPECT_EQ(label.text->text, "Not enough diamonds");
    EXPECT_EQ(Subscribers(), 0u);
}

TEST_F(LocalizedTextTest, ShortFontSizeListIsReportedAndMissingEntriesKeepTheOwnSize) {
    // Must exist before the label is made, or a warning raised while the label is enabled would be
    // missed.
    testing_support::LogCapture log;
    Label label = MakeLabel("音乐", {0, 0, 30});
    world.Step(1.0f / 60);

    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Warn);
    EXPECT_NE(log.lines[0].text.find("Label 音乐"), std::string::npos) << log.lines[0].text;
    EXPECT_NE(log.lines[0].text.find("List_FontSize"), std::string::npos) << log.lines[0].text;
    EXPECT_EQ(label.text->fontSize, 30);

    // Index 11 lies past the end of the three-entry list, so the size returns from 30 to the
    // label's own 20.
    Manager().SetLanguage(11);
    EXPECT_EQ(label.text->fontSize, kOwnSize);
    EXPECT_EQ(label.text->text, "Musik");
}

TEST_F(LocalizedTextTest, ObjectWithoutTextLabelIsLeftAlone) {
    Label label = MakeLabel("音乐", {}, false, /*withText=*/false);
    world.Step(1.0f / 60);
    Manager().SetLanguage(1);
    // With no Text there is no size to remember, so the field keeps its zero. The step and the
    // language change must also pass without touching a missing Text.
    EXPECT_EQ(label.localized->fontSizeOriginal, 0);
}

TEST_F(LocalizedTextTest, DestroyedLabelLeavesTheEvent) {
    Label kept = MakeLabel("音乐");
    Label gone = MakeLabel("音效");
    world.Step(1.0f / 60);
    ASSERT_EQ(Subscribers(), 2u);

    world.Destroy(*gone.object);
    // Destroy, unlike DestroyImmediate, is followed by a step here before the subscriber count is
    // read.
    world.Step(1.0f / 60);
    Manager().SetLanguage(9);

    EXPECT_EQ(Subscribers(), 1u);
    EXPECT_EQ(kept.text->text, "Música");
}

TEST_F(LocalizedTextTest, DisablingAfterTheManagerIsGoneCreatesNoNewManager) {
    Label label = MakeLabel("音乐");
    world.Step(1.0f / 60);

    world.DestroyImmediate(Manager().gameObject());
    ASSERT_FALSE(LocalizationManager::InstanceExists());
    // Disabling normally unsubscribes from the manager; doing so now must not bring the manager
    // back to life.
    label.object->SetActive(false);

    EXPECT_FALSE(LocalizationManager::InstanceExists());
    EXPECT_EQ(world.FindObjectOfType<LocalizationManager>(true), nullptr);
}

TEST_F(LocalizedTextTest, SceneSettingsAreInPlaceBeforeTheLabelIsFilled) {
    engine::RegisterEngineComponents();
    // The loader finds component types by the names in the scene text, so both must be registered
    // before loading.
    engine::ComponentRegistry::Register<LocalizedText>("LocalizedText");
    std::vector<int32_t> sizes(GlobalConfig::LanguageMax, 0);
    sizes[2] = 26;
    const auto scene = engine::Json::parse(R"({"objects": [{"id": "title", "name": "Title", "components": [
        {"type": "Text", "fontSize": 18},
        {"type": "LocalizedText", "key": "设置", "List_FontSize": )" +
                                           engine::Json(sizes).dump() + R"(}]}]})");

    engine::LoadSceneJson(world, scene, "test scene");
    auto* label = world.Find("Title")->GetComponent<engine::Text>();

    // Read without a step: the key and the size list must have arrived before the label was
    // enabled.
    EXPECT_EQ(label->text, "Settings");
    EXPECT_EQ(label->fontSize, 26);
    Manager().SetLanguage(0);
    EXPECT_EQ(label->text, "设置");
    // The entry for language 0 is zero, so the size comes from the Text's own setting in the
    // scene.
    EXPECT_EQ(label->fontSize, 18);
}

}  // namespace
}  // namespace localization_test
