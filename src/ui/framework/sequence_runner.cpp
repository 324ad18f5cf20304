#include "ui/framework/sequence_runner.h"

#include "engine/engine.h"
#include "ui/framework/live_instance.h"

namespace freerun::ui {

SequenceRunner& SequenceRunner::Instance() {
  engine::Engine& engine = engine::Engine::Current();
  SequenceRunner* runner = LiveInstance<SequenceRunner>().Get();
  // A host left over from an earlier engine is gone with it; a live one belongs to this engine.
  if (!runner || &runner->GetEngine() != &engine) {
    runner = &engine.CreatePersistentObject(kObjectName).AddComponent<SequenceRunner>();
    LiveInstance<SequenceRunner>() = runner;
  }
  return *runner;
}

engine::SequenceHandle SequenceRunner::Run(engine::Sequence sequence) {
  return engine::StartSequence(Instance(), std::move(sequence));
}

}  // namespace freerun::ui
