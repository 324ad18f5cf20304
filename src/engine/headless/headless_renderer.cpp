#include "engine/headless/headless_renderer.h"

#include <utility>

#include "engine/log.h"

namespace freerun::engine {

HeadlessRenderer::HeadlessRenderer(ViewportSize viewport)
    : viewport_(viewport), view_(ViewTransform::Pixels(viewport)) {}

void HeadlessRenderer::BeginFrame() {
  if (inFrame_) Log::Warning("Renderer: BeginFrame inside a frame; the unfinished frame is dropped");
  inFrame_ = true;
  pending_.clear();
  view_ = ViewTransform::Pixels(viewport_);
  clip_.reset();
}

void HeadlessRenderer::EndFrame() {
  if (!inFrame_) {
    Log::Warning("Renderer: EndFrame without BeginFrame");
    return;
  }
  inFrame_ = false;
  SortForPresentation(pending_);
  lastFrame_ = std::move(pending_);
  pending_.clear();
  ++framesPresented_;
}

void HeadlessRenderer::Draw(DrawCommand command) {
  if (!inFrame_) {
    Log::Warning("Renderer: draw call outside a frame is dropped");
    return;
  }
  pending_.push_back({std::move(command), view_, clip_});
}

void HeadlessRenderer::SetImage(const std::string& name, std::shared_ptr<const PixelImage> image) {
  if (image) {
    images_[name] = std::move(image);
  } else {
    images_.erase(name);
  }
}

const PixelImage* HeadlessRenderer::Image(const std::string& name) const {
  const auto it = images_.find(name);
  return it == images_.end() ? nullptr : it->second.get();
}

}  // namespace freerun::engine
