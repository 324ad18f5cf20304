/*
 * Asks the live engine, if one exists, whether the calling thread is its main thread.
 */
#include "foundation/runtime/threading_util.h"

#include "engine/engine.h"

namespace freerun {

bool MirrinThreadingUtil::IsMainThread() {
  const engine::Engine* engine = engine::Engine::CurrentOrNull();
  return engine && engine->IsMainThread();
}

}  // namespace freerun
