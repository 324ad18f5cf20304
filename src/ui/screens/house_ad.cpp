/*
 * Reads the banner's description from XML, compares two descriptions and keeps a copy on disk.
 * Parse hands its error text to the caller and logs nothing, while LoadConfig and SaveConfig log a
 * warning and return a plain result, so file trouble does not reach their callers as an exception.
 * SaveConfig stores the text it is given, which LoadConfig later puts through the same Parse.
 */
#include "ui/screens/house_ad.h"

#include <pugixml.hpp>

#include <exception>
#include <span>
#include <system_error>

#include "engine/log.h"
#include "foundation/cipher/file_utils.h"

namespace freerun::ui {

std::optional<HouseAdConfig> HouseAdConfig::Parse(std::string_view xmlData, std::string& error) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(xmlData.data(), xmlData.size());
  if (!parsed) {
    error = std::string("not well-formed XML (") + parsed.description() + " at byte " +
            std::to_string(parsed.offset) + ")";
    return std::nullopt;
  }
  // In pugixml a child of an empty node is again an empty node, so one test at the end covers all
  // three steps.
  const pugi::xml_node banner = document.child("Config").child(kPlatformElement).child("Banner_Low");
  if (!banner) return HouseAdConfig();
  HouseAdConfig config;
  // Each pair holds the address of a field of config, which the loop fills. An attribute that is
  // present but empty passes here and makes IsEmpty true.
  for (const auto& [name, value] : {std::pair{"URL_Data", &config.Url}, std::pair{"URL_Link", &config.Link},
                                    std::pair{"Hash", &config.Hash}}) {
    const pugi::xml_attribute attribute = banner.attribute(name);
    if (!attribute) {
      error = std::string("Banner_Low has no ") + name;
      return std::nullopt;
    }
    *value = attribute.value();
  }
  return config;
}

bool HouseAdConfig::IsEmpty() const { return Url.empty() || Link.empty() || Hash.empty(); }

bool HouseAdConfig::Equals(const HouseAdConfig& other) const {
  // Two empty descriptions are not equal, so a missing cache matches nothing.
  return !IsEmpty() && !other.IsEmpty() && Hash == other.Hash;
}

HouseAdConfig HouseAdConfig::LoadConfig(const std::filesystem::path& path) {
  std::error_code ec;
  // A missing file is no error and is not logged.
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return {};
  std::string text;
  try {
    text = FileUtils::ReadAllText(path, false);
  } catch (const std::exception& e) {
    engine::Log::Warning("House ad: cannot read the cached description " + path.string() + ": " + e.what());
    return {};
  }
  std::string error;
  std::optional<HouseAdConfig> config = Parse(text, error);
  if (!config) {
    engine::Log::Warning("House ad: the cached description " + path.string() + " is " + error);
    return {};
  }
  return *config;
}

bool HouseAdConfig::SaveConfig(std::string_view text, const std::filesystem::path& path) {
  try {
    FileUtils::WriteAllText(path, text, false);
    return true;
  } catch (const std::exception& e) {
    engine::Log::Warning("House ad: cannot write " + path.string() + ": " + e.what());
    return false;
  }
}

}  // namespace freerun::ui
