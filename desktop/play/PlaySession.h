#pragma once
// One run of the game in a window: owns the world and everything drawn from it.
//
// Each frame: SDL events become input (or window changes), the world steps one fixed 1/60 s,
// the draw lists are built from it, the 3D view, the world labels, the widgets and (when F1 has
// turned it on) the developer overlay are drawn, sounds follow the world's audio sources, and
// the frame is shown. Interactive runs are paced to the wall clock and pause the game while the
// window is minimised or has lost the focus (the world hears OnApplicationPause and does not
// step). Runs of a fixed number of frames (--frames, --screenshot) go as fast as the machine
// draws and ignore the focus, so they always step the same frames. Closing the window, or a
// quit request from the game, ends the run through the game's quit path.
#include <SDL.h>

#include <memory>
#include <optional>
#include <vector>

#include "desktop/ads/AdPresenter.h"
#include "desktop/audio/SoundPlayer.h"
#include "desktop/loop/DrawRate.h"
#include "desktop/loop/FramePacer.h"
#include "desktop/loop/FrameStats.h"
#include "desktop/loop/FrameTimes.h"
#include "desktop/loop/PlayOptions.h"
#include "desktop/platform/SdlInput.h"
#include "desktop/render/SceneRenderer.h"
#include "desktop/scene/CameraSetup.h"
#include "desktop/scene/CoinFlights.h"
#include "desktop/scene/DrawList.h"
#include "desktop/text/TextRenderer.h"
#include "desktop/ui/UiPainter.h"
#include "engine/input/InputScript.h"
#include "engine/math/Vector3.h"
#include "engine/scene/World.h"

namespace desktop {

class Window;

class PlaySession {
public:
    PlaySession(const PlayOptions& options, Window& window);
    ~PlaySession();

    // Boots the game, runs it until it ends and returns the exit status.
    int Run();

private:
    void Boot();
    // False once the window was closed.
    bool PumpEvents();
    void OnWindowEvent(const SDL_WindowEvent& event);
    static bool IsPlayerInput(uint32_t type);
    void NoteCameraMove(double now);
    void SetPaused(bool paused);
    void Resized();
    void StepOnce();
    void Render();
    void DrawOverlay();
    // World labels (kept clear of the character), customers' wait rings and mood faces.
    void DrawWorldFeedback(const engine::Camera& camera, int height);
    void PlayCues(const FrameCues& cues);
    void DrawCoinFlights(const engine::Camera& camera, float scale);
    void Finish();

    const PlayOptions& options_;
    Window& window_;
    engine::World world_;
    std::optional<engine::InputScript> script_;
    CameraSetup camera_;
    CoinFlights coinFlights_;
    DrawListBuilder builder_;
    DrawList drawList_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<UiPainter> ui_;
    std::unique_ptr<SoundPlayer> sound_;
    SdlInput input_;
    AdPresenter ads_;
    FramePacer pacer_;
    DrawRate drawRate_;
    double nextDraw_ = 0;
    engine::Vector3 lastCameraAt_;
    FrameStats stats_;
    FrameTimes frameTimes_;    // --frames runs: each frame's wall time and its parts
    double buildSeconds_ = 0;  // the last Render's draw-list building
    bool automated_ = false;
    bool paused_ = false;
    bool minimised_ = false;
    bool focused_ = true;
    bool closed_ = false;
    bool overlay_ = false;
    long frames_ = 0;
    double startWall_ = 0;
};

}  // namespace desktop
