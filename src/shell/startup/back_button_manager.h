#pragma once
// The device back key's watcher: one persistent object "BackButtonManager", made on first use, that raises
// OnBackButton in the frame the key went down. The input layer reports the key (ReportBackKey); the watcher
// raises it from its Update, once per frame however often the key went down, and only on a platform that has
// a back key. The desktop build counts as one: Escape is its back key.

#include "engine/component.h"
#include "engine/ref.h"
#include "foundation/runtime/action_extenstions.h"

namespace freerun {

class BackButtonManager : public engine::Component {
 public:
  static constexpr const char* kObjectName = "BackButtonManager";
  static constexpr bool kPlatformHasBackKey = true;

  // The watcher of the live engine, made when there is none.
  static BackButtonManager& Instance();
  // The back key went down: noted for this frame's Update when a watcher exists (none is made for it).
  static void ReportBackKey();

  void Update() override;

  Multicast<> OnBackButton;
  // Whether this platform has a back key; without one nothing is raised.
  bool platformHasBackKey = kPlatformHasBackKey;

 private:
  static engine::Ref<BackButtonManager>& Live();
  bool wentDown_ = false;
};

}  // namespace freerun
