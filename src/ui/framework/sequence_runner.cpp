#include "ui/framework/sequence_runner.h"

#include "engine/engine.h"
#include "engine/ref.h"

namespace freerun::ui {

namespace {

engine::Ref<SequenceRunner>& Host() {
  static engine::Ref<SequenceRunner> host;
  return host;
}

}  // namespace

SequenceRunner& SequenceRunner::Instance() {
  engine::Engine& engine = engine::Engine::Current();
  SequenceRunner* runner = Host().Get();
  // A host left over from an earlier engine is gone with it; a live one belongs to this engine.
  if (!runner || &runner->GetEngine() != &engine) {
    runner = &engine.CreatePersistentObject(kObjectName).AddComponent<SequenceRunner>();
    Host() = runner;
  }
  return *runner;
}

engine::SequenceHandle SequenceRunner::Run(engine::Sequence sequence) {
  return engine::StartSequence(Instance(), std::move(sequence));
}

}  // namespace freerun::ui
