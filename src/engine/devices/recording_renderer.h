#pragma once
// The frame bookkeeping that every drawing back end shares: the calls made between BeginFrame and EndFrame
// are kept with the view and clip they were made under, and EndFrame hands them, in presentation order, to
// the back end's PresentCalls. Calls outside a frame have nowhere to go and are dropped with a warning.

#include <vector>

#include "engine/devices/renderer.h"

namespace freerun::engine {

class RecordingRenderer : public Renderer {
 public:
  void BeginFrame() final;
  void EndFrame() final;
  ViewportSize Viewport() const final { return viewport_; }
  void SetView(const ViewTransform& view) final { view_ = view; }
  const ViewTransform& View() const final { return view_; }
  void Draw(DrawCommand command) final;

  bool InFrame() const { return inFrame_; }
  // The calls of the frame being built, in submission order.
  const std::vector<DrawCall>& PendingCalls() const { return pending_; }

 protected:
  explicit RecordingRenderer(ViewportSize viewport);
  // Takes effect from the next frame.
  void SetViewportSize(ViewportSize viewport) { viewport_ = viewport; }
  // Presents one frame's calls, sorted for presentation; the back end may move from them.
  virtual void PresentCalls(std::vector<DrawCall>& calls) = 0;

 private:
  ViewportSize viewport_;
  ViewTransform view_;
  bool inFrame_ = false;
  std::vector<DrawCall> pending_;
};

}  // namespace freerun::engine
