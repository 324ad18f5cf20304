#include "ui/widgets/wallet_view.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "shell/save/user_data_manager.h"
#include "ui/framework/graphic.h"
#include "ui/framework/ui_root.h"

namespace freerun::ui {

namespace {

UserDataManager* PlayerData() { return UserDataManager::IsInited() ? UserDataManager::Instance() : nullptr; }

}  // namespace

void WalletView::Awake() {
  UserDataManager* data = PlayerData();
  if (!data) {
    engine::Log::Error("WalletView: no player data to show");
    return;
  }
  subscribedCoins_ = &data->MainData();
  coinsSubscription_ = [this](int oldValue, int newValue) { OnCoinsChanged(oldValue, newValue); };
  subscribedCoins_->CoinsChangedEvent += coinsSubscription_;
  if (UiRoot* root = UiRoot::Instance()) {
    subscribedRoot_ = root;
    holdSubscription_ = [this](bool value) { OnPauseAnimation(value); };
    root->pauseAnimationWalletView += holdSubscription_;
  }
  _lastValue = CurrentCoins();
  WriteStars();
  if (CoinsText) CoinsText->text = std::to_string(_lastValue);
}

void WalletView::OnDestroy() {
  // The save may have been replaced since: only the document subscribed to is let go.
  UserDataManager* data = PlayerData();
  if (data && &data->MainData() == subscribedCoins_) subscribedCoins_->CoinsChangedEvent -= coinsSubscription_;
  if (UiRoot* root = subscribedRoot_.Get()) root->pauseAnimationWalletView -= holdSubscription_;
}

void WalletView::Update() { WriteStars(); }

int WalletView::CurrentCoins() const {
  UserDataManager* data = PlayerData();
  return data ? data->MainData().GetCoins() : 0;
}

void WalletView::WriteStars() {
  UserDataManager* data = PlayerData();
  if (StarsText && data) StarsText->text = std::to_string(data->GameStats().GetAllStars());
}

void WalletView::OnCoinsChanged(int oldValue, int newValue) {
  if (!_pauseAnimation) RunAnimation(oldValue, newValue);
}

void WalletView::OnPauseAnimation(bool value) {
  _pauseAnimation = value;
  if (value) {
    _lastValue = CurrentCoins();
  } else {
    RunAnimation(_lastValue, CurrentCoins());
  }
}

void WalletView::RunAnimation(int oldValue, int newValue) {
  engine::Ref<uikit::Label> text(CoinsText);
  // The tween runs the way from 0 to 1 and the count is worked out in doubles: a float holds every whole
  // number only up to 2^24, and the count must end on the coins exactly.
  const double from = oldValue;
  const double way = static_cast<double>(newValue) - oldValue;
  GetEngine()
      .Tweens()
      .Float(0, 1, kCountSeconds,
             [text, from, way](float progress) {
               // Whole coins, halves away from zero.
               if (uikit::Label* t = text.Get()) t->text = std::to_string(std::llround(from + way * progress));
             })
      .SetEase(engine::Ease::InQuad)
      .SetOwner(GetObject());
}

}  // namespace freerun::ui
