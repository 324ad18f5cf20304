/*
 * Keeps the latest presented frame and a table of named images for later inspection.
 */
#include "engine/headless/headless_renderer.h"

#include <utility>

namespace freerun::engine {

HeadlessRenderer::HeadlessRenderer(ViewportSize viewport) : RecordingRenderer(viewport) {}

void HeadlessRenderer::PresentCalls(std::vector<DrawCall>& calls) {
  // Takes over the caller's list without copying it; the previous frame's calls are discarded.
  lastFrame_ = std::move(calls);
  ++framesPresented_;
}

void HeadlessRenderer::SetImage(const std::string& name, std::shared_ptr<const PixelImage> image) {
  if (image) {
    images_[name] = std::move(image);
  } else {
    // A null image removes the name, so the table never holds a null picture.
    images_.erase(name);
  }
}

const PixelImage* HeadlessRenderer::Image(const std::string& name) const {
  const auto it = images_.find(name);
  return it == images_.end() ? nullptr : it->second.get();
}

}  // namespace freerun::engine
