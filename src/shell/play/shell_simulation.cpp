#include "shell/play/shell_simulation.h"

#include "engine/headless/headless_storage.h"
#include "engine/log.h"
#include "shell/catalogue/location_manager.h"
#include "shell/catalogue/store_manager.h"
#include "shell/play/shell_level_services.h"
#include "shell/save/user_data_manager.h"

namespace freerun {

namespace {

// The managers live as long as the services of the run.
class SimulationShellServices : public ShellLevelServices {
 public:
  using ShellLevelServices::ShellLevelServices;
  ~SimulationShellServices() override { DropManagers(); }

  static void DropManagers() {
    UserDataManager::Clear();
    StoreManager::Clear();
    LocationManager::Clear();
  }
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
  const engine::HeadlessStorage storage(options.data);
  UserDataManager* userData = UserDataManager::Init(UserDataSettings{storage.DataFolder(), {}, nullptr});
  RuntimeInfo& runtime = UserDataManager::RuntimeInfo();
  runtime.IsHunterMode = options.hunterMode;
  if (options.hunterMode) userData->SetHunterMode();
  return std::make_unique<SimulationShellServices>(*userData, options.level);
}

}  // namespace freerun
