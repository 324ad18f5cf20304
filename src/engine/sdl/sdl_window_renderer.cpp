/*
 * Opens a desktop window with an SDL renderer for the base class to draw through, and passes the
 * window's events to the game. Open acquires the video subsystem, the window and the renderer in
 * that order, and a failed step undoes the earlier ones, fills `error` and returns null. The
 * finished object owns all three until its destructor. PumpEvents empties SDL's queue, offering
 * each event to the input device before the engine.
 */
#include "engine/sdl/sdl_window_renderer.h"

#include <string_view>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/sdl/sdl_input.h"

namespace freerun::engine {

namespace {

constexpr Uint32 kVideo = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// SDL counts the users of each subsystem, so this gives back one use; SDL as a whole shuts down
// only when no subsystem, such as audio, is still running.
void QuitVideo() {
  SDL_QuitSubSystem(kVideo);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

std::string NoDisplay(const std::string& why) {
  return "no display to open a window on (" + why + "); set DISPLAY, or run under a virtual display such as xvfb-run";
}

// SDL falls back to a driver without a display when it finds none; the game would then run unseen for ever.
// Only a driver the user named (SDL_VIDEODRIVER) may be one of those.
bool FellBackToNoDisplay() {
  // The hint also reads the environment variable of that name, so a driver chosen either way is
  // accepted.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked && *asked) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view name = driver ? driver : "";
  return name == "offscreen" || name == "dummy";
}

}  // namespace

std::unique_ptr<SdlWindowRenderer> SdlWindowRenderer::Open(const WindowOptions& options, std::string& error) {
  if (SDL_InitSubSystem(kVideo) != 0) {
    error = NoDisplay(SDL_GetError());
    SDL_QuitSubSystem(kVideo);
    return nullptr;
  }
  if (FellBackToNoDisplay()) {
    error = NoDisplay(std::string("SDL found only its ") + SDL_GetCurrentVideoDriver() + " video driver");
    QuitVideo();
    return nullptr;
  }
  // SDL reads this hint when a texture is created, so it has to be set before the first one is.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.windowSize.width, options.windowSize.height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    QuitVideo();
    return nullptr;
  }
  const Uint32 accelerated = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, accelerated);
  if (!renderer) {
    Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
    // The fallback does not request vsync, so the flag is read back from the renderer below
    // instead of taken from the options.
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) {
    error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    QuitVideo();
    return nullptr;
  }
  // Drawing keeps to logical coordinates whatever the window size: 1280x720 in a 1920x1200 output
  // is scaled by 1.5 to 1920x1080, with 60-pixel bars above and below.
  SDL_RenderSetLogicalSize(renderer, options.logicalSize.width, options.logicalSize.height);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  Log::Info(std::string("Window: renderer ") + (info.name ? info.name : "?") + (vsync ? " with" : " without") + " vsync");
  return std::unique_ptr<SdlWindowRenderer>(new SdlWindowRenderer(window, renderer, options.logicalSize, vsync));
}

SdlWindowRenderer::SdlWindowRenderer(SDL_Window* window, SDL_Renderer* renderer, ViewportSize logical, bool vsync)
    : SdlRenderer(renderer, logical), window_(window), sdlRenderer_(renderer), vsync_(vsync) {}

SdlWindowRenderer::~SdlWindowRenderer() {
  // Textures belong to the renderer and the renderer to the window, so they go in that order.
  ReleaseResources();
  SDL_DestroyRenderer(sdlRenderer_);
  SDL_DestroyWindow(window_);
  QuitVideo();
}

std::string SdlWindowRenderer::DriverName() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(sdlRenderer_, &info) != 0 || !info.name) return {};
  return info.name;
}

void SdlWindowRenderer::Present() { SDL_RenderPresent(sdlRenderer_); }

void SdlWindowRenderer::PumpEvents(SdlInput& input, Engine* engine) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // With no engine the loop still drains the queue and feeds the input.
    if (input.Handle(event) || !engine) continue;
    if (event.type == SDL_WINDOWEVENT) {
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          engine->RaiseApplicationFocus(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          engine->RaiseApplicationFocus(true);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          engine->RaiseApplicationPause(true);
          break;
        // SDL also sends this when a maximized window returns to normal size, so it can come
        // without a pause before it.
        case SDL_WINDOWEVENT_RESTORED:
          engine->RaiseApplicationPause(false);
          break;
        default:
          break;
      }
    } else if (event.type == SDL_APP_WILLENTERBACKGROUND) {
      engine->RaiseApplicationPause(true);
    } else if (event.type == SDL_APP_DIDENTERFOREGROUND) {
      engine->RaiseApplicationPause(false);
    }
  }
}

}  // namespace freerun::engine
