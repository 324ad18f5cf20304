#pragma once
// The game's window: a resizable SDL window with an SDL_Renderer (accelerated with vsync where the driver has
// it, else SDL's software renderer) drawing at a fixed logical size that SDL scales to the window, so the view
// grows and shrinks with the window and keeps its aspect (bars fill the rest).

#include <memory>
#include <string>

#include "engine/sdl/sdl_renderer.h"

namespace freerun::engine {

class Engine;
class SdlInput;

struct WindowOptions {
  std::string title = "freerun";
  ViewportSize logicalSize{1280, 720};  ///< what the game draws in
  ViewportSize windowSize{1280, 720};   ///< the window's first size, screen pixels
  bool vsync = true;
};

class SdlWindowRenderer final : public SdlRenderer {
 public:
  // Starts SDL's video and opens the window; none, with `error` set, when there is no display or SDL cannot
  // make a window or a renderer. SDL's drivers without a display (offscreen, dummy) count as no display
  // unless SDL_VIDEODRIVER asks for them.
  static std::unique_ptr<SdlWindowRenderer> Open(const WindowOptions& options, std::string& error);
  ~SdlWindowRenderer() override;

  // Takes every pending SDL event: input events go to `input`; the window's focus raises the engine's
  // application focus events, and minimising (or the system sending the game to the background) its
  // application pause events. `engine` may be null.
  void PumpEvents(SdlInput& input, Engine* engine);

  // The renderer waits for the display's refresh on present; without it the caller paces its frames.
  bool HasVsync() const { return vsync_; }
  // The SDL renderer's name ("opengl", "software", ...).
  std::string DriverName() const;
  SDL_Window* Window() const { return window_; }

 protected:
  void Present() override;

 private:
  SdlWindowRenderer(SDL_Window* window, SDL_Renderer* renderer, ViewportSize logical, bool vsync);

  SDL_Window* window_;
  SDL_Renderer* sdlRenderer_;
  bool vsync_;
};

}  // namespace freerun::engine
