#pragma once
// The install-attribution service as the game uses it, and its local stand-in, which records each call as
// one line of "Attribution.jsonl" in the data folder. The developer key and the push token are not
// recorded: the record says only that they were given.

#include <filesystem>
#include <string_view>

#include "shell/analytics/json_lines_file.h"

namespace freerun {

class AttributionService {
 public:
  virtual ~AttributionService() = default;

  // No conversion-data callbacks are asked for.
  virtual void Init(std::string_view developerKey, std::string_view storeAppId) = 0;
  virtual void Start() = 0;
  // The push token, for uninstall tracking.
  virtual void UpdateServerUninstallToken(std::string_view token) = 0;
};

class LocalAttributionService final : public AttributionService {
 public:
  static constexpr const char* kFileName = "Attribution.jsonl";

  explicit LocalAttributionService(const std::filesystem::path& dataFolder);

  void Init(std::string_view developerKey, std::string_view storeAppId) override;
  void Start() override;
  void UpdateServerUninstallToken(std::string_view token) override;

  const std::filesystem::path& RecordPath() const { return record_.Path(); }

 private:
  JsonLinesFile record_;
};

}  // namespace freerun
