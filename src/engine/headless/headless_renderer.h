#pragma once
// A renderer that draws nothing and keeps what it was asked to draw, for tests and the simulator.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/devices/recording_renderer.h"

namespace freerun::engine {

class HeadlessRenderer final : public RecordingRenderer {
 public:
  explicit HeadlessRenderer(ViewportSize viewport = {1280, 720});

  void SetImage(const std::string& name, std::shared_ptr<const PixelImage> image) override;

  void SetViewport(ViewportSize viewport) { SetViewportSize(viewport); }
  int FramesPresented() const { return framesPresented_; }
  // The last presented frame, in presentation order.
  const std::vector<DrawCall>& LastFrame() const { return lastFrame_; }

  // The picture set under `name`; null when none is.
  const PixelImage* Image(const std::string& name) const;

  template <typename T>
  std::size_t CountInLastFrame() const {
    std::size_t count = 0;
    for (const DrawCall& call : lastFrame_) count += std::holds_alternative<T>(call.command) ? 1 : 0;
    return count;
  }

 private:
  void PresentCalls(std::vector<DrawCall>& calls) override;

  int framesPresented_ = 0;
  std::vector<DrawCall> lastFrame_;
  std::map<std::string, std::shared_ptr<const PixelImage>, std::less<>> images_;
};

}  // namespace freerun::engine
