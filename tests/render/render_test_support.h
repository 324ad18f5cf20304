#pragma once
// A content root of its own for each drawing test: small atlases (their PNG sheets painted here, so no
// binary fixture is kept) and model files, with the resource root pointing at it while the test runs.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../engine/engine_fixture.h"
#include "engine/sdl/sdl_offscreen_renderer.h"
#include "foundation/resources/resource_manager.h"
#include "level/runtime/location_camera.h"

namespace freerun::render::testing {

// Puts `layer` where the level camera puts a layer of `factor` for camera point `point` at `zoom`.
inline void PlaceLayer(engine::Object& layer, float factor, engine::Vec2 point, float zoom) {
  ZoomContainer container(factor, &layer);
  container.Zooming(zoom, true);
  container.Move(Vector3d(point.x, point.y, 0));
}

struct Fill {
  int x, y, w, h;
  engine::Pixel color;
};

class ScratchContent {
 public:
  ScratchContent() : saved_(ResourceManager::Root()) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("freerun_render_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
             std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    ResourceManager::SetRoot(root_);
  }
  ~ScratchContent() {
    ResourceManager::SetRoot(saved_);
    std::filesystem::remove_all(root_);
  }
  ScratchContent(const ScratchContent&) = delete;
  ScratchContent& operator=(const ScratchContent&) = delete;

  const std::filesystem::path& Root() const { return root_; }

  void WriteText(const std::string& name, const std::string& text) const {
    const std::filesystem::path file = root_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  // A w x h sheet of the fills (transparent elsewhere) at <name>.png.
  void WriteSheet(const std::string& name, int w, int h, const std::vector<Fill>& fills) const {
    const std::filesystem::path file = root_ / (name + ".png");
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (const Fill& f : fills) {
      const SDL_Rect r{f.x, f.y, f.w, f.h};
      SDL_FillRect(sheet, &r, SDL_MapRGBA(sheet->format, f.color.r, f.color.g, f.color.b, f.color.a));
    }
    ASSERT_EQ(IMG_SavePNG(sheet, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(sheet);
  }

 private:
  std::filesystem::path saved_;
  std::filesystem::path root_;
};

// Channels within `tolerance` of each other (edges and filtering blur a little).
inline bool Near(engine::Pixel a, engine::Pixel b, int tolerance = 24) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline engine::Pixel ToPixel(engine::Rgba c) {
  const auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

}  // namespace freerun::render::testing
