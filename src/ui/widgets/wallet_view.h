#pragma once
// The player's coins and total stars, on every screen that carries a wallet. The coins count from the old
// amount to the new one over 1 s of game time (slow at first) on every change; the result screen can hold
// the count while it pays star rewards and release it once it is shown, when the wallet counts from the
// amount it held to the amount now.
//
// Every wallet follows the coins from its creation, shown or not, and lets go when it is destroyed.

#include "engine/component.h"
#include "engine/ref.h"
#include "foundation/runtime/action_extenstions.h"

namespace freerun {
class MainData;
}

namespace freerun::uikit {
class Label;
}

namespace freerun::ui {

class UiRoot;

class WalletView : public engine::Component {
 public:
  static constexpr double kCountSeconds = 1.0;

  WalletView(uikit::Label* starsText, uikit::Label* coinsText) : StarsText(starsText), CoinsText(coinsText) {}

  // Subscribes to the coins and to the root's hold, and writes both texts.
  void Awake() override;
  // Rewrites the stars.
  void Update() override;
  void OnDestroy() override;

  // true: hold, noting the coins now; false: release and count from the noted coins to the coins now.
  void OnPauseAnimation(bool value);
  // Counts the coins text from `oldValue` to `newValue`.
  void RunAnimation(int oldValue, int newValue);
  bool IsHeld() const { return _pauseAnimation; }

  uikit::Label* StarsText;
  uikit::Label* CoinsText;

 private:
  void OnCoinsChanged(int oldValue, int newValue);
  void WriteStars();
  int CurrentCoins() const;

  MainData* subscribedCoins_ = nullptr;
  engine::Ref<UiRoot> subscribedRoot_;
  Callback<int, int> coinsSubscription_;
  Callback<bool> holdSubscription_;
  bool _pauseAnimation = false;
  int _lastValue = 0;
};

}  // namespace freerun::ui
