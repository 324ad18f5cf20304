#include "shell/play/shell_simulation.h"

#include <chrono>

#include "engine/headless/headless_storage.h"
#include "engine/log.h"
#include "shell/analytics/analytics_services.h"
#include "shell/catalogue/location_manager.h"
#include "shell/catalogue/store_manager.h"
#include "shell/play/shell_level_services.h"
#include "shell/save/data_folder.h"
#include "shell/save/user_data_manager.h"

namespace freerun {

namespace {

// The save reports what it cannot read to crash reporting.
class CrashReportingHooks : public UserDataHooks {
 public:
  explicit CrashReportingHooks(AnalyticsHandler& analytics) : analytics_(analytics) {}
  void LogException(std::string_view text) override { analytics_.LogException(std::string(text)); }

 private:
  AnalyticsHandler& analytics_;
};

// The analytics of a run: the services the data folder's settings choose, made before the save and started
// before the level, as the game's start-up does. With no frames yet, their continuations are drained here.
struct SimulationAnalytics {
  explicit SimulationAnalytics(const std::filesystem::path& data)
      : services(ServiceSettings::Read(data), data, queue, nullptr), hooks(services.Analytics()) {}

  void Start() {
    constexpr auto kWait = std::chrono::seconds(10);
    services.Init();
    AnalyticsHandler& analytics = services.Analytics();
    queue.DrainUntil([&] { return !analytics.IsSuported() || analytics.isFullInit(); }, kWait);
    if (analytics.HasServiceApp()) queue.DrainUntil([&] { return !analytics.Token().empty(); }, kWait);
    // What readiness left for the next frame.
    queue.Drain();
  }

  ManualMainThreadQueue queue;
  AnalyticsServices services;
  CrashReportingHooks hooks;
};

// The managers and the analytics live as long as the services of the run.
class SimulationShellServices : public ShellLevelServices {
 public:
  SimulationShellServices(std::unique_ptr<SimulationAnalytics> analytics, UserDataManager& userData,
                          std::string levelFile)
      : ShellLevelServices(userData, std::move(levelFile), &analytics->services.Analytics()),
        analytics_(std::move(analytics)) {}
  ~SimulationShellServices() override { DropManagers(); }

  static void DropManagers() {
    UserDataManager::Clear();
    StoreManager::Clear();
    LocationManager::Clear();
  }

 private:
  std::unique_ptr<SimulationAnalytics> analytics_;
};

// The last error logged while `read` ran.
template <class F>
std::string LoggedError(F&& read) {
  engine::LogCapture capture(false);
  read();
  std::string text;
  for (const engine::LogRecord& record : capture.Records()) {
    if (record.level >= engine::LogLevel::Error) text = record.text;
  }
  return text;
}

}  // namespace

std::unique_ptr<LevelServices> MakeShellSimulationServices(const SimulationOptions& options, std::string& error) {
  bool ready = false;
  const std::string logged = LoggedError([&] {
    ready = StoreManager::Init() && LocationManager::Init();
  });
  if (!ready) {
    SimulationShellServices::DropManagers();
    error = "cannot read the catalogues: " + logged;
    return nullptr;
  }
  if (!MakeDataFolder(options.data, error)) {
    SimulationShellServices::DropManagers();
    return nullptr;
  }
  const engine::HeadlessStorage storage(options.data);
  auto analytics = std::make_unique<SimulationAnalytics>(storage.DataFolder());
  UserDataManager* userData = UserDataManager::Init(UserDataSettings{storage.DataFolder(), {}, &analytics->hooks});
  if (userData->ProgressNotKept() != UserDataManager::NotKept::No) {
    // A run with a save plays against it and writes what it wins into it: one that could not do so is no run.
    error = "the run's progress could not be kept: " + userData->NotKeptReason();
    SimulationShellServices::DropManagers();
    return nullptr;
  }
  analytics->Start();
  RuntimeInfo& runtime = UserDataManager::RuntimeInfo();
  runtime.IsHunterMode = options.hunterMode;
  if (options.hunterMode) userData->SetHunterMode();
  return std::make_unique<SimulationShellServices>(std::move(analytics), *userData, options.level);
}

}  // namespace freerun
