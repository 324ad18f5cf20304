#pragma once
// The lobby's house ad: the description of the banner that the maker's host publishes, and its cache in the
// data folder.
//
//   <Config>
//     <Android><Banner_Low URL_Data="https://.../banner.png" URL_Link="https://..." Hash="7"/></Android>
//     <iOS>...</iOS>
//   </Config>
//
// This build reads the Android element. Hash is the banner's version: a changed Hash means a new picture.
// A document without Config, the platform element or Banner_Low describes nothing (an empty description); one
// that is not well-formed XML, or whose Banner_Low lacks one of its three attributes, does not parse at all.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace freerun::ui {

class HouseAdConfig {
 public:
  // The remote description's path on the host, and the cache files in the data folder.
  static constexpr const char* kPath = "/ravlen/ad_config_new.xml";
  static constexpr const char* kConfigFile = "current_ads.xml";
  static constexpr const char* kPictureFile = "current_ads.png";
  static constexpr const char* kPlatformElement = "Android";
  // What is read of the remote host: a longer description or picture, or a larger picture, is refused.
  static constexpr std::size_t kMaxDescriptionBytes = 64 * 1024;
  static constexpr std::size_t kMaxPictureBytes = 2 * 1024 * 1024;
  static constexpr int kMaxPictureSide = 2048;

  HouseAdConfig() = default;
  HouseAdConfig(std::string hash, std::string url, std::string link)
      : Hash(std::move(hash)), Url(std::move(url)), Link(std::move(link)) {}

  // The description a text gives; none, with `error` set, when it does not parse.
  static std::optional<HouseAdConfig> Parse(std::string_view xmlData, std::string& error);

  // True when any of the three values is empty.
  bool IsEmpty() const;
  // Two complete descriptions with the same Hash (the addresses are not compared).
  bool Equals(const HouseAdConfig& other) const;

  // The cached description; empty when the file is missing or does not parse.
  static HouseAdConfig LoadConfig(const std::filesystem::path& path);
  // Replaces the file with `text` atomically; false (logged) when it cannot be written.
  static bool SaveConfig(std::string_view text, const std::filesystem::path& path);

  std::string Hash;
  std::string Url;
  std::string Link;
};

}  // namespace freerun::ui
