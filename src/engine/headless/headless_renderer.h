#pragma once
// A renderer that draws nothing and keeps what it was asked to draw, for tests and the simulator.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/devices/renderer.h"

namespace freerun::engine {

class HeadlessRenderer final : public Renderer {
 public:
  explicit HeadlessRenderer(ViewportSize viewport = {1280, 720});

  void BeginFrame() override;
  void EndFrame() override;
  ViewportSize Viewport() const override { return viewport_; }
  void SetView(const ViewTransform& view) override { view_ = view; }
  const ViewTransform& View() const override { return view_; }
  // Outside a frame a call is dropped with a warning, as a real back end has nowhere to draw it.
  void Draw(DrawCommand command) override;
  void SetImage(const std::string& name, std::shared_ptr<const PixelImage> image) override;

  void SetViewport(ViewportSize viewport) { viewport_ = viewport; }
  bool InFrame() const { return inFrame_; }
  int FramesPresented() const { return framesPresented_; }
  // The calls of the frame being built, in submission order.
  const std::vector<DrawCall>& PendingCalls() const { return pending_; }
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
  ViewportSize viewport_;
  ViewTransform view_;
  bool inFrame_ = false;
  int framesPresented_ = 0;
  std::vector<DrawCall> pending_;
  std::vector<DrawCall> lastFrame_;
  std::map<std::string, std::shared_ptr<const PixelImage>, std::less<>> images_;
};

}  // namespace freerun::engine
