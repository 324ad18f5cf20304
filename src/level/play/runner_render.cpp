#include "level/play/runner_render.h"

#include <algorithm>

#include "level/build/runner.h"

namespace freerun {

namespace {
RunnerRender* current = nullptr;
}  // namespace

RunnerRender::RunnerRender() { current = this; }

RunnerRender::~RunnerRender() {
  if (current == this) current = nullptr;
}

RunnerRender* RunnerRender::Current() { return current; }

void RunnerRender::AddRunner(Runner* runner) {
  if (current) current->Add(runner);
}

void RunnerRender::Add(Runner* runner) {
  if (!runner || std::find(renderRunners_.begin(), renderRunners_.end(), runner) != renderRunners_.end()) return;
  renderRunners_.push_back(runner);
}

void RunnerRender::RenderRunners() {
  // Indexes from the end stay valid when the runner just stepped is removed; runners appended during the
  // walk sit past the start index and wait for the next tick.
  for (std::size_t i = renderRunners_.size(); i-- > 0;) {
    if (i >= renderRunners_.size()) continue;
    if (renderRunners_[i]->Render()) renderRunners_.erase(renderRunners_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace freerun
