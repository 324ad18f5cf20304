#pragma once
// Fixtures for the result screen and the store pages: the selection fixture over their own small catalogue
// (tests/data/ui/store_result), with the ad stack on the local stand-in (reports at once) presented by the
// interface itself, so that its popups are the real ones.

#include <memory>
#include <random>

#include "foundation/util/random.h"
#include "shell/ads/ad_services.h"
#include "shell/ads/local_ad_service.h"
#include "ui/interface_ad_presentation.h"
#include "selection_test_support.h"

namespace freerun::ui_testing {

inline const fs::path kStoreResultContent = fs::path(FREERUN_TEST_DATA_DIR) / "ui" / "store_result";

// A seed whose generator draws `roll` first from 0 to 99.
inline std::uint32_t SeedForRoll(int roll) {
  for (std::uint32_t seed = 1;; ++seed) {
    if (Random(seed).NextInt(0, 100) == roll) return seed;
  }
}

// The ad stack over the local stand-in, its reports `eventSeconds` apart and its videos `videoSeconds` long,
// started as at start-up; `placeholder` (may be null) is told of each video.
inline std::unique_ptr<AdServices> MakeLocalAds(AdPresentation& presentation, Random& random, double eventSeconds,
                                                double videoSeconds, AdPlaceholderHook* placeholder = nullptr) {
  AdServiceSettings settings;
  settings.eventDelaySeconds = eventSeconds;
  settings.rewardDelaySeconds = eventSeconds;
  settings.videoSeconds = videoSeconds;
  AdServicesContext context;
  context.presentation = &presentation;
  context.random = &random;
  context.placeholder = placeholder;
  auto ads = std::make_unique<AdServices>(std::make_unique<LocalAdService>(settings, placeholder), "0123456789", context);
  ads->Init();
  return ads;
}

class StoreResultTest : public SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    presentation_ = std::make_unique<ui::InterfaceAdPresentation>(*manager);
    ads_ = MakeLocalAds(*presentation_, random_, 0, 0);
    SettleAds();
    log_.Clear();
  }
  void TearDown() override {
    ads_.reset();
    presentation_.reset();
    SelectionTest::TearDown();
  }
  fs::path Content() const override { return kStoreResultContent; }

  // The ad service's reports reach the main thread.
  void SettleAds() {
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(ads_->Local()->WaitIdle());
      Frame();
    }
  }
  // The next chance the ad policy draws is `roll` (0 to 30 pass).
  void NextRoll(int roll) { random_ = Random(SeedForRoll(roll)); }
  AdSystem& Policy() { return ads_->Policy(); }

  Random random_{1};
  std::unique_ptr<ui::InterfaceAdPresentation> presentation_;
  std::unique_ptr<AdServices> ads_;
};

}  // namespace freerun::ui_testing
