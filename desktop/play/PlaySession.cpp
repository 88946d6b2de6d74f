/*
 * Runs a windowed game from boot to closing report, with Run as the loop that calls the other
 * steps. PumpEvents turns SDL events into input and pause state, StepOnce advances world_ by one
 * fixed step, and Render rebuilds drawList_ from the world for the cues, the 3D view and the
 * feedback marks to read. A run with a frame count steps once per drawn frame; other runs let
 * pacer_ decide how many steps are due and drawRate_ how often to draw. Boot has to come first,
 * because it creates the renderers that Render dereferences.
 */
#include "desktop/play/PlaySession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "desktop/platform/Window.h"
#include "desktop/render/Screenshot.h"
#include "desktop/scene/FeedbackGeometry.h"
#include "engine/app/Application.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/Log.h"
#include "engine/app/Screen.h"
#include "engine/camera/Camera.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/InputSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Color.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioManager.h"
#include "game/characters/Crowd.h"
#include "game/core/GameStartup.h"
#include "game/data/UserDataManager.h"
#include "game/ui/LogoUIManager.h"
#include "game/ui/UIManager.h"

namespace desktop {

namespace {

// Only differences between two readings mean anything, since SDL's counter has no defined starting
// point.
double WallSeconds() {
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

// While paused the window still redraws now and then (it may have been uncovered).
constexpr int kPausedRedrawMs = 100;
constexpr float kLookLabelSize = 22;
constexpr float kRingSize = 34;
constexpr float kFaceSize = 36;
constexpr float kFlyingCoinSize = 30;
constexpr size_t kSettledFrame = 60;
constexpr float kShakePixels = 5;
constexpr float kShakeSpeed = 45;  // radians per second
constexpr engine::Color kRefusedColor{0.9f, 0.22f, 0.21f, 1};
constexpr engine::Color kCoinFace{1.0f, 0.8f, 0.2f, 1};
constexpr engine::Color kCoinRim{0.88f, 0.66f, 0.0f, 1};
// Overlay text size and margin are used as they stand, without the screen scale that world labels
// get.
constexpr float kOverlayTextSize = 18;
constexpr float kOverlayMargin = 10;
constexpr engine::Color kOverlayColor{1.0f, 1.0f, 0.6f, 1.0f};

}  // namespace

// Options and window are kept by reference, so both must outlive the session.
PlaySession::PlaySession(const PlayOptions& options, Window& window)
    : options_(options), window_(window), pacer_(engine::kFixedStep), drawRate_(options.battery) {
    automated_ = options.frames.has_value();
}

PlaySession::~PlaySession() = default;

// Screen size and accept policy are set before BootGame, so they already hold while the first
// scene loads. The painter is given the text renderer, so it is made after it and, being declared
// later, destroyed before it.
void PlaySession::Boot() {
    if (options_.inputScript) script_ = engine::InputScript::Load(*options_.inputScript);
    engine::Screen::SetSize(window_.pixelWidth(), window_.pixelHeight());
    LogoUIManager::SetAcceptPolicyForPlayer(options_.acceptPolicy);
    BootGame(world_, options_.scene);
    if (options_.crowd) Crowd::Keep(world_);
    engine::InputSystem::Of(world_).SetMouseActsAsTouch(true);
    camera_.Ensure(world_);
    renderer_ = std::make_unique<SceneRenderer>();
    text_ = std::make_unique<TextRenderer>();
    ui_ = std::make_unique<UiPainter>(*text_);
    sound_ = std::make_unique<SoundPlayer>();
    // With vsync on, each swap could wait for the display and hold an automated run to its refresh
    // rate.
    window_.SetVsync(!automated_);
}

int PlaySession::Run() {
    Boot();
    // The clock starts after Boot, so loading counts neither as time to catch up nor in the
    // reported wall time.
    startWall_ = WallSeconds();
    pacer_.Reset(startWall_);
    while (PumpEvents() && !engine::Application::QuitRequested()) {
        const double frameStart = WallSeconds();
        if (automated_) {
            StepOnce();
            const double stepped = WallSeconds();
            Render();
            const double drawn = WallSeconds();
            stats_.Frame(drawn, drawn - frameStart);
            // The last frame is drawn but neither swapped nor added to frameTimes_: a run of 100
            // frames records 99 timings.
            if (frames_ >= *options_.frames) break;
            window_.Swap();
            // Swapping included: a software renderer draws most of the frame then.
            const double shown = WallSeconds();
            auto ms = [](double seconds) { return static_cast<float>(seconds * 1000); };
            // The four parts add up to the whole: stepped at 2 ms, drawn at 10 ms with 3 ms of
            // building, and shown at 12 ms gives 12 and {2, 3, 5, 2}.
            frameTimes_.Add(ms(shown - frameStart), {ms(stepped - frameStart), ms(buildSeconds_),
                                                     ms(drawn - stepped - buildSeconds_), ms(shown - drawn)});
            continue;
        }
        if (paused_) {
            Render();
            window_.Swap();
            // The null argument leaves the event in the queue, so it ends the wait early and
            // PumpEvents still receives it.
            SDL_WaitEventTimeout(nullptr, kPausedRedrawMs);
            continue;
        }
        // Drawing less often runs more fixed steps per drawn frame: the game goes on the same.
        if (frameStart < nextDraw_ - 0.001) {
            // SDL_Delay takes whole milliseconds, so 7.9 ms left sleeps for 7. Going round the
            // loop again keeps events handled between draws.
            SDL_Delay(static_cast<uint32_t>((nextDraw_ - frameStart) * 1000));
            continue;
        }
        const int steps = pacer_.StepsDue(frameStart);
        if (steps == 0) {
            const double wait = pacer_.WaitTime(WallSeconds());
            if (wait > 0.001) SDL_Delay(static_cast<uint32_t>(wait * 1000));
            continue;
        }
        // A quit request drops the remaining steps that were due, but the frame is still drawn
        // once.
        for (int i = 0; i < steps && !engine::Application::QuitRequested(); ++i) StepOnce();
        Render();
        // Comes after Render, which frames the camera, and before Interval, so a move seen now
        // already counts towards the next draw time.
        NoteCameraMove(frameStart);
        // Due half a full-rate interval early, so a pass that lands slightly ahead of the exact
        // time draws instead of sleeping past it.
        nextDraw_ = frameStart + drawRate_.Interval(frameStart) - DrawRate::kFull * 0.5;
        stats_.Frame(WallSeconds(), WallSeconds() - frameStart);
        window_.Swap();
    }
    Finish();
    return engine::Application::ExitCode();
}

bool PlaySession::PumpEvents() {
    SDL_Event event;
    engine::InputSystem& input = engine::InputSystem::Of(world_);
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) closed_ = true;
        // This only affects how often frames are drawn; input_ is fed every event below, whatever
        // its type.
        if (IsPlayerInput(event.type)) drawRate_.Activity(WallSeconds());
        if (event.type == SDL_WINDOWEVENT && event.window.windowID == window_.id()) OnWindowEvent(event.window);
        input_.Feed(event, window_, input);
    }
    return !closed_;
}

bool PlaySession::IsPlayerInput(uint32_t type) {
    switch (type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return true;
        default:
            return false;
    }
}

// The view moving (the camera follows the player) keeps the full rate.
void PlaySession::NoteCameraMove(double now) {
    engine::Camera* camera = camera_.Ensure(world_);
    if (!camera) return;
    const engine::Vector3 at = camera->transform().position();
    // Compares with the previous drawn frame, not a fixed point: a drift under 0.001 units per
    // frame never counts, however far it adds up, and neither does turning on the spot.
    if (engine::Vector3::Distance(at, lastCameraAt_) > 1e-3f) drawRate_.Activity(now);
    lastCameraAt_ = at;
}

void PlaySession::OnWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            closed_ = true;
            return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Resized();
            return;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        default:
            return;
    }
    // The two flags are separate because a window can be restored without getting the focus: it
    // then stays paused until the focus arrives. Automated runs track the flags but never pause.
    if (!automated_) SetPaused(minimised_ || !focused_);
}

void PlaySession::SetPaused(bool paused) {
    // Minimising often brings a focus loss as well; the second event changes nothing here, so
    // PauseGame hears each change once.
    if (paused == paused_) return;
    paused_ = paused;
    // A key let go while another window has the focus is not reported to this one, and would
    // otherwise still count as held on return.
    if (paused) input_.ReleaseAll(engine::InputSystem::Of(world_));
    PauseGame(world_, paused);
    // Coming back, the game goes on from now instead of catching up the time it was away.
    if (!paused) pacer_.Reset(WallSeconds());
}

void PlaySession::Resized() {
    if (!window_.RefreshSize()) return;
    // The new size has to be in Screen before SyncLayout runs, or the widgets would be laid out
    // for the old one.
    engine::Screen::SetSize(window_.pixelWidth(), window_.pixelHeight());
    if (engine::EventSystem* events = world_.GetSystem<engine::EventSystem>()) events->SyncLayout();
}

void PlaySession::StepOnce() {
    // Feeds up to the end of the coming step, so its input is there before the world steps: at 1.0
    // s of game time, everything up to about 1.0167 s.
    if (script_) script_->FeedUntil(engine::Time::timeAsDouble() + engine::kFixedStep, engine::InputSystem::Of(world_));
    world_.Step(engine::kFixedStep);
    ads_.Update(world_);
    // Counts steps, not drawn frames; an interactive run may take several steps for one draw.
    ++frames_;
    // Read from the world's input, so a replayed script can show the overlay as a key press does.
    if (engine::InputSystem::Of(world_).state().GetKeyDown(engine::KeyCode::F1)) overlay_ = !overlay_;
}

void PlaySession::Render() {
    engine::Log::FlushIfStale();
    const int width = window_.pixelWidth(), height = window_.pixelHeight();
    sound_->Update(world_);
    // A height of zero would divide by zero, so the aspect falls back to 1.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    // The camera is framed before its rotation and matrices are read, and the builder gets both
    // rotation and frustum before Build uses them.
    camera_.Frame(world_, aspect);
    engine::Camera* camera = camera_.Ensure(world_);
    builder_.SetViewRotation(camera->transform().rotation());
    const Camera3D view{ViewMatrix(*camera), ProjectionMatrix(*camera, aspect), camera->transform().position()};
    builder_.SetViewFrustum(view.projection * view.view);
    const double buildStart = WallSeconds();
    builder_.Build(world_, engine::Time::time(), drawList_);
    buildSeconds_ = WallSeconds() - buildStart;
    PlayCues(drawList_.cues);
    renderer_->Render(drawList_, view, width, height);
    // Labels over the 3D view, then the overlay, then the widgets on top (Draw flushes it all).
    DrawWorldFeedback(*camera, height);
    ui_->DrawWorldTexts(world_, *camera);
    if (overlay_) DrawOverlay();
    ui_->Draw(world_);
    // Taken before any swap, since the back buffer's contents are undefined afterwards. StepOnce
    // has already counted this frame, so the test holds on the last one.
    if (automated_ && options_.screenshot && frames_ >= *options_.frames)
        WriteScreenshot(*options_.screenshot, width, height);
}

// Through the game's audio manager, so the player's effects setting and the adverts' silence hold.
void PlaySession::PlayCues(const FrameCues& cues) {
    // Without an audio manager the cues are dropped, not kept for a later frame.
    if (!AudioManager::InstanceExists()) return;
    if (cues.refused) AudioManager::Instance().PlayEffect("Effect_Lack");
    if (cues.productMade) AudioManager::Instance().PlayEffect("Effect_Pao");
}

void PlaySession::DrawWorldFeedback(const engine::Camera& camera, int height) {
    // Sizes follow the screen's shorter side, so a portrait screen does not blow them up.
    const int shorter = std::min(window_.pixelWidth(), height);
    // A 1920 by 1080 window and a 1080 by 1920 one both give 1.5, making a 22 pixel label 33.
    const float scale = shorter > 0 ? static_cast<float>(shorter) / 720.0f : 1.0f;
    const float labelSize = kLookLabelSize * scale;
    // Minimum above maximum is an empty box, so with no character there is nothing for labels to
    // avoid.
    engine::Vector2 avoidMin{1, 1}, avoidMax{0, 0};
    if (drawList_.hasCharacter) {
        const engine::Vector3 feet = camera.WorldToScreenPoint(drawList_.characterFeet);
        const engine::Vector3 top = camera.WorldToScreenPoint(drawList_.characterTop);
        // The box reaches 30% of the character's screen height to each side: feet at y 200 and top
        // at y 300 make it 60 pixels wide.
        const float halfWidth = std::fabs(top.y - feet.y) * 0.3f;
        avoidMin = {std::min(feet.x, top.x) - halfWidth, std::min(feet.y, top.y)};
        avoidMax = {std::max(feet.x, top.x) + halfWidth, std::max(feet.y, top.y)};
    }
    engine::EventSystem& widgets = engine::EventSystem::Of(world_);
    // A clear catch area (the joystick's, over the whole screen) hides nothing; a drawn widget does.
    const auto onWidget = [&widgets](engine::Vector2 point) {
        // Every hit is looked at, not just the topmost, because a clear area may lie over a drawn
        // widget.
        for (engine::GameObject* hit : widgets.RaycastAll(point))
            if (const auto* image = hit->GetComponent<engine::Image>(); image && image->color.a > 0) return true;
        return false;
    };
    for (const WorldLabel& label : drawList_.labels) {
        const engine::Vector3 at = camera.WorldToScreenPoint(label.position);
        // A point at or behind the camera has no meaningful place on the screen.
        if (at.z <= 0) continue;
        const engine::Vector2 size = text_->Measure(label.text, labelSize, true);
        // Labels are drawn by their centre, so half the height is added to rest the lower edge on
        // the point: at y 100, a 20 pixel label is centred on 110.
        engine::Vector2 place = LabelClearOf({at.x, at.y + size.y * 0.5f}, size, avoidMin, avoidMax);
        place = LabelOnScreen(place, size, at.x, static_cast<float>(window_.pixelWidth()));
        // Tested at the resting place, before the shake is added, so a shaking label does not
        // blink in and out beside a widget.
        if (LabelOnWidgets(place, size, onWidget)) continue;
        // A refused move: the item's label turns red and shakes for a moment.
        if (label.shaking) place.x += kShakePixels * scale * std::sin(engine::Time::time() * kShakeSpeed);
        text_->DrawText(label.text, place.x, place.y, labelSize,
                        label.refused ? kRefusedColor : engine::Color{1, 1, 1, 1}, true, TextAnchor::MiddleCenter);
    }
    auto queue = [&](const std::vector<ShapePiece>& pieces) {
        for (const ShapePiece& piece : pieces)
            text_->quads().AddShape(piece.corners, piece.local, piece.shape, piece.color);
    };
    for (const WaitRingMark& ring : drawList_.rings) {
        const engine::Vector3 at = camera.WorldToScreenPoint(ring.position);
        if (at.z > 0) queue(WaitRing({at.x, at.y}, kRingSize * scale, ring.waited));
    }
    DrawCoinFlights(camera, scale);
    for (const MoodMark& mood : drawList_.moods) {
        const engine::Vector3 at = camera.WorldToScreenPoint(mood.position);
        if (at.z > 0) queue(MoodFace({at.x, at.y}, kFaceSize * scale, mood.happy));
    }
}

// Collected coins fly from where they were in the world to the HUD's coin counter.
void PlaySession::DrawCoinFlights(const engine::Camera& camera, float scale) {
    // The default target is 20 pixels below the top middle, (640, 700) in a 1280 by 720 window;
    // the HUD's counter replaces it in frames with newly collected coins.
    engine::Vector2 to{static_cast<float>(window_.pixelWidth()) / 2, static_cast<float>(window_.pixelHeight()) - 20};
    if (!drawList_.collectedCoins.empty() && UIManager::InstanceExists())
        to = UIManager::Instance().CoinCounterScreenPosition();
    // Called with an empty list too, because coins from earlier frames may still be in flight.
    coinFlights_.Update(
        drawList_.collectedCoins,
        [&](engine::Vector3 world) {
            const engine::Vector3 at = camera.WorldToScreenPoint(world);
            return engine::Vector2{at.x, at.y};
        },
        to);
    for (const CoinFlights::Coin& coin : coinFlights_.Coins()) {
        const float r = kFlyingCoinSize * 0.5f * scale * coin.scale;
        const float w = r * coin.width;  // the disc narrows as it turns edge on
        const Quad corners{engine::Vector2{coin.at.x - w, coin.at.y - r}, engine::Vector2{coin.at.x - w, coin.at.y + r},
                           engine::Vector2{coin.at.x + w, coin.at.y + r},
                           engine::Vector2{coin.at.x + w, coin.at.y - r}};
        // The local square keeps its full size while the corners narrow, so the disc is squeezed
        // into an ellipse instead of cropped. With r 15 and a width of 0.4, the corners span 12 by
        // 30 pixels and the local square 30 by 30.
        const Quad local{engine::Vector2{-r, -r}, engine::Vector2{-r, r}, engine::Vector2{r, r},
                         engine::Vector2{r, -r}};
        // A corner radius equal to the half size turns the square into a circle. The rim is queued
        // second to lie over the face, 3.3 pixels thick at r 15.
        text_->quads().AddShape(corners, local, {{r, r}, r, 0}, kCoinFace);
        text_->quads().AddShape(corners, local, {{r, r}, r, r * 0.22f}, kCoinRim);
    }
}

void PlaySession::DrawOverlay() {
    const UserDataManager& data = UserDataManager::Instance();
    // Screen y grows upwards, so the lines start near the top edge and each goes 25.2 pixels
    // lower.
    float y = static_cast<float>(window_.pixelHeight()) - kOverlayMargin;
    for (const std::string& line : stats_.Lines(data.GetCoin(), data.GetDiamond(), world_.ObjectCount())) {
        text_->DrawText(line, kOverlayMargin, y, kOverlayTextSize, kOverlayColor, true, TextAnchor::UpperLeft);
        y -= kOverlayTextSize * 1.4f;
    }
}

// The dump is written before QuitGame, so it shows the world as the last step left it.
void PlaySession::Finish() {
    if (options_.dump) {
        std::ofstream out(*options_.dump);
        out << engine::DumpWorld(world_).dump(1) << "\n";
        // A failed open leaves the stream in a failed state, so this check covers that as well as
        // a failed write.
        if (!out) throw std::runtime_error("cannot write the state dump to " + *options_.dump);
    }
    QuitGame(world_);
    // Read after QuitGame, so quitting is included. 300 frames in 2 s of wall time print as 5.00 s
    // of game time and 150.0 frames per second.
    const double wall = WallSeconds() - startWall_;
    std::printf("play: %ld frames, %.2f s of game time, %.2f s of wall time (%.1f frames per second)%s\n", frames_,
                frames_ * static_cast<double>(engine::kFixedStep), wall, wall > 0 ? frames_ / wall : 0.0,
                engine::Application::QuitRequested() ? ", stopped by a quit request" : "");
    // Past the first second (boot, loading, first uploads), how long frames took to step, draw and show.
    for (const std::string& line : frameTimes_.Summary(kSettledFrame)) std::printf("play: %s\n", line.c_str());
}

}  // namespace desktop
