// Tap picking: a new first touch casts a ray into the world and logs what it hit.
#include "CharacterWorld.h"
#include "engine/app/Screen.h"
#include "engine/camera/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/input/ClickObject.h"
#include "game/world/CropItem.h"

namespace characters_test {
namespace {

using engine::Vector2;

class TapPicking : public CharacterWorld {
protected:
    void SetUp() override {
        CharacterWorld::SetUp();
        engine::Screen::SetSize(1280, 720);
        GameObject& cameraObject = Node("Camera", {0, 0, -10});
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<engine::Camera>();
        Node("Picker").AddComponent<ClickObject>();
        Step();
    }

    GameObject& Box(const std::string& name, Vector3 at) {
        GameObject& o = Node(name, at);
        o.AddComponent<engine::BoxCollider>();
        return o;
    }

    // The log lines written during the next frame.
    std::vector<std::string> Frame() {
        log.lines.clear();
        Step();
        std::vector<std::string> lines;
        for (const auto& line : log.lines) lines.push_back(line.text);
        return lines;
    }

    engine::InputSystem& input() { return engine::InputSystem::Of(world); }
    static constexpr Vector2 kCentre{640, 360};
};

TEST_F(TapPicking, TapLogsWhatItHitAndWhetherItIsAPlot) {
    Box("Crate", {0, 0, 0});
    input().TouchBegin(0, kCentre);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"Touched on: Crate", "You interacted with Crate"}));
    EXPECT_TRUE(Frame().empty());  // the held finger is no new touch
    input().TouchEnd(0, kCentre);
    Step();

    Box("Plot", {0, 0, -2}).AddComponent<CropItem>();  // nearer to the camera
    input().TouchBegin(3, kCentre);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"Touched on: Plot", "You interacted with Plot",
                                                 "You interacted with cropItem"}));
}

TEST_F(TapPicking, MissesAndSecondFingersLogNothing) {
    Box("Crate", {0, 0, 0});
    input().TouchBegin(0, {10, 10});  // far off to the side
    EXPECT_TRUE(Frame().empty());
    input().TouchBegin(1, kCentre);  // a second finger over the crate is never examined
    EXPECT_TRUE(Frame().empty());
}

TEST_F(TapPicking, ATapOnTheInterfaceNeverReachesTheWorldBeneath) {
    Box("Crate", {0, 0, 0});
    GameObject& canvas = Node("Canvas");
    canvas.AddComponent<engine::Canvas>();
    GameObject& panel = Node("Panel", {}, &canvas);
    engine::RectTransform::Of(panel).SetSizeDelta({400, 300});
    panel.AddComponent<engine::Image>();
    Step();
    input().TouchBegin(0, kCentre);
    EXPECT_TRUE(Frame().empty());
}

}  // namespace
}  // namespace characters_test
