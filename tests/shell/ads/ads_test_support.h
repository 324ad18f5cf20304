#pragma once
// Fixtures for the ad tests: an engine on a manual clock, a scratch save, the ad stack over the local ad
// service with no delays, a presentation that records sound, blocker and popups, and a recorder of the
// rewarded videos' results. Every callback checks that it runs on the main thread.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../analytics/analytics_test_support.h"
#include "../shell_test_support.h"
#include "engine/engine.h"
#include "foundation/runtime/application_events_holder.h"
#include "foundation/runtime/threading_util.h"
#include "foundation/util/random.h"
#include "shell/ads/ad_services.h"
#include "shell/catalogue/coins_system.h"

namespace freerun::shell_testing {

class RecordingPresentation : public AdPresentation {
 public:
  void PauseAllSound() override {
    Note();
    soundPaused = true;
  }
  void ResumeAllSound() override {
    Note();
    soundPaused = false;
  }
  void ShowBlocker() override {
    Note();
    blockerUp = true;
  }
  void RemoveBlocker() override {
    Note();
    blockerUp = false;
  }
  void ShowAlertPopup(const AlertPopupRequest& request, std::function<void(bool)> onResult) override {
    Note();
    alerts.push_back(request);
    Open(std::move(onResult));
  }
  void ShowBoostPopup(BoostDialogType type, std::function<void(bool)> onResult) override {
    Note();
    boosts.push_back(type);
    Open(std::move(onResult));
  }
  void ClosePopup() override {
    Note();
    popupOpen = false;
  }
  std::string Translate(std::string_view key) const override { return "<" + std::string(key) + ">"; }

  // Answers the popup shown last (OK or Cancel).
  void Answer(bool ok) {
    ASSERT_TRUE(answer_) << "no popup to answer";
    auto answer = std::move(answer_);
    answer_ = nullptr;
    answer(ok);
  }
  // The back key: the interface closes the popup, then answers it as Cancel.
  void Dismiss() {
    popupOpen = false;
    Answer(false);
  }
  bool HasQuestion() const { return static_cast<bool>(answer_); }

  bool soundPaused = false;
  bool blockerUp = false;
  bool popupOpen = false;
  std::vector<AlertPopupRequest> alerts;
  std::vector<BoostDialogType> boosts;
  std::atomic<bool> offMainThread = false;

 private:
  void Open(std::function<void(bool)> onResult) {
    popupOpen = true;
    answer_ = std::move(onResult);
  }
  void Note() {
    if (!MirrinThreadingUtil::IsMainThread()) offMainThread = true;
  }
  std::function<void(bool)> answer_;
};

// An alert's texts in order: title, message, OK, Cancel.
inline std::vector<std::string> Texts(const AlertPopupRequest& alert) {
  return {alert.title, alert.message, alert.okText, alert.cancelText};
}

// The seed whose generator draws `roll` first from 0 to 99.
inline std::uint32_t SeedForRoll(int roll) {
  for (std::uint32_t seed = 1;; ++seed) {
    if (Random(seed).NextInt(0, 100) == roll) return seed;
  }
}

// Local ad settings that report at once.
inline AdServiceSettings InstantAds() {
  AdServiceSettings settings;
  settings.eventDelaySeconds = 0;
  settings.rewardDelaySeconds = 0;
  settings.videoSeconds = 0;
  return settings;
}

class AdsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    auto clock = std::make_unique<engine::ManualClock>();
    clock_ = clock.get();
    engine_ = std::make_unique<engine::Engine>(std::move(clock));
    userData_ = &Start();
    CoinsSystem::CurrentType = CoinsSystemType::CST_DEFAULT;
  }
  void TearDown() override {
    ads_.reset();
    analytics_.reset();
    post_.reset();
    engine_.reset();
    CoinsSystem::CurrentType = CoinsSystemType::CST_DEFAULT;
    ShellTest::TearDown();
  }

  // The ad stack over the local service (or none), started as at start-up and settled.
  AdServices& MakeAds(std::optional<AdServiceSettings> settings = InstantAds(), AnalyticsHandler* analytics = nullptr) {
    std::unique_ptr<AdMediationService> service;
    if (settings) service = std::make_unique<LocalAdService>(*settings, nullptr);
    AdServicesContext context;
    context.presentation = &presentation_;
    context.random = &random_;
    context.analytics = analytics;
    context.events = events_;
    ads_ = std::make_unique<AdServices>(std::move(service), "0123456789", context);
    resultsHandler_ = [this](OnVideoRewardFailsReasons result) {
      if (!MirrinThreadingUtil::IsMainThread()) presentation_.offMainThread = true;
      results_.push_back(result);
    };
    ads_->Rewarded().OnVideoShown += resultsHandler_;
    ads_->Init();
    Settle();
    return *ads_;
  }

  LocalAdService& Local() { return *ads_->Local(); }

  // The analytics stack over the local stand-ins recording into the scratch folder, ready.
  AnalyticsHandler& MakeAnalytics() {
    ServiceSettings settings;
    settings.analytics = InstantAnalytics();
    post_ = std::make_unique<DispatcherPost>();
    analytics_ = std::make_unique<AnalyticsServices>(settings, data_, *post_, nullptr);
    analytics_->Init();
    AnalyticsHandler& analytics = analytics_->Analytics();
    for (int frame = 0; frame < 100 && !analytics.isFullInit(); ++frame) {
      EXPECT_TRUE(analytics_->LocalAnalytics()->WaitIdle());
      Frame(0);
    }
    EXPECT_TRUE(analytics.isFullInit());
    return analytics;
  }
  // The "AD" events recorded so far, as (parameter, value).
  std::vector<std::pair<std::string, std::string>> AdEvents() const {
    std::vector<std::pair<std::string, std::string>> ad;
    for (const auto& [name, parameter, value] : RecordedEvents(data_ / LocalAnalyticsService::kFileName)) {
      if (name == "AD") ad.emplace_back(parameter, value);
    }
    return ad;
  }

  // Lets the service's thread raise what is due and the main thread take it in, over a few frames without
  // time (so no timer runs out).
  void Settle(int frames = 3) {
    for (int i = 0; i < frames; ++i) {
      if (ads_ && ads_->Local()) {
        ASSERT_TRUE(ads_->Local()->WaitIdle());
      }
      Frame(0);
    }
  }
  void Frame(double seconds) {
    clock_->Advance(seconds);
    engine_->RunFrame();
  }
  // Seconds of game time pass, then the reports settle.
  void Wait(double seconds) {
    Frame(seconds);
    Settle();
  }

  int Coins() const { return userData_->MainData().GetCoins(); }
  int SavedCoins() const { return SavedDocument()["MainData"]["Coins"].get<int>(); }

  engine::ManualClock* clock_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  UserDataManager* userData_ = nullptr;
  RecordingPresentation presentation_;
  Random random_{1};
  ApplicationEventsHolder* events_ = nullptr;
  std::unique_ptr<DispatcherPost> post_;
  std::unique_ptr<AnalyticsServices> analytics_;
  std::unique_ptr<AdServices> ads_;
  std::vector<OnVideoRewardFailsReasons> results_;
  Multicast<OnVideoRewardFailsReasons>::Subscriber resultsHandler_;
};

}  // namespace freerun::shell_testing
