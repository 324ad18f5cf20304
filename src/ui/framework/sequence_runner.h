#pragma once
// The persistent host of the interface's step sequences (the screen manager's show, refresh and fade
// sequences, the countdown, the level-load sequence): one engine object that survives scene loads, made on
// first use in the live engine. A sequence's first step runs within Run; later steps once per frame.

#include "engine/component.h"
#include "engine/sequence.h"

namespace freerun::ui {

class SequenceRunner : public engine::Component {
 public:
  static constexpr const char* kObjectName = "SequenceRunner";

  // The host of the live engine, made when there is none.
  static SequenceRunner& Instance();
  // Starts `sequence` on the host of the live engine.
  static engine::SequenceHandle Run(engine::Sequence sequence);
};

}  // namespace freerun::ui
