/*
 * Builds one frame as a list: BeginFrame resets view, clip and list, Draw stores each command with
 * the view and clip current at that moment, and EndFrame sorts, presents and clears.
 */
#include "engine/devices/recording_renderer.h"

#include <utility>

#include "engine/log.h"

namespace freerun::engine {

RecordingRenderer::RecordingRenderer(ViewportSize viewport)
    : viewport_(viewport), view_(ViewTransform::Pixels(viewport)) {}

void RecordingRenderer::BeginFrame() {
  if (inFrame_) Log::Warning("Renderer: BeginFrame inside a frame; the unfinished frame is dropped");
  inFrame_ = true;
  pending_.clear();
  view_ = ViewTransform::Pixels(viewport_);
  clip_.reset();
}

void RecordingRenderer::Draw(DrawCommand command) {
  if (!inFrame_) {
    Log::Warning("Renderer: draw call outside a frame is dropped");
    return;
  }
  pending_.push_back({std::move(command), view_, clip_});
}

void RecordingRenderer::EndFrame() {
  if (!inFrame_) {
    Log::Warning("Renderer: EndFrame without BeginFrame");
    return;
  }
  // Set before presenting, so a Draw made from PresentCalls is dropped instead of growing the list
  // being presented.
  inFrame_ = false;
  SortForPresentation(pending_);
  PresentCalls(pending_);
  pending_.clear();
}

}  // namespace freerun::engine
