#pragma once
// Reading what the local analytics and attribution services recorded, and starting the analytics stack
// over them with no delays.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/json/json_utils.h"
#include "shell/analytics/analytics_services.h"

namespace freerun::shell_testing {

using Records = std::vector<JsonUtils::Json>;

// Every line of a JSON-lines record; none when the file is missing.
inline Records ReadRecords(const std::filesystem::path& path) {
  Records records;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) records.push_back(JsonUtils::Json::parse(line));
  }
  return records;
}

// The records of one call.
inline Records Calls(const Records& records, std::string_view call) {
  Records found;
  for (const auto& record : records) {
    if (record["call"] == call) found.push_back(record);
  }
  return found;
}

using EventRecord = std::tuple<std::string, std::string, std::string>;

// The single-parameter events recorded, as (name, parameter, value).
inline std::vector<EventRecord> RecordedEvents(const std::filesystem::path& path) {
  std::vector<EventRecord> events;
  for (const auto& record : Calls(ReadRecords(path), "Event")) {
    for (const auto& [parameter, value] : record["parameters"].items()) {
      events.emplace_back(record["name"].get<std::string>(), parameter, value.get<std::string>());
    }
  }
  return events;
}

inline AnalyticsServiceSettings InstantAnalytics() {
  AnalyticsServiceSettings settings;
  settings.checkDelaySeconds = 0;
  settings.tokenDelaySeconds = 0;
  return settings;
}

}  // namespace freerun::shell_testing
