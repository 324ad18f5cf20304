#pragma once
// The previous engine's XML save "Records.dat" in the application's private files folder. At a start that
// finds it, its values are copied into the sections and the file is deleted. Values are read entry by entry:
// a missing required element or attribute, or a number that does not parse, leaves that entry out and is
// named in Faults(), so a damaged file still gives what it holds. A text that is no XML, or whose Root/User
// holds none of the parts the import reads, is no such save (Unreadable()); so is one whose every value is
// damaged, which the import tells by ReadAnyValue once it has read it.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "foundation/content_error.h"

namespace freerun {

class GameStats;
class MainData;
class Options;
class ShopData;
class Stats;

class LegacyEngineMigration {
 public:
  static constexpr const char* filename = "Records.dat";

  static bool HasOldData(const std::filesystem::path& folder);
  static void Clear(const std::filesystem::path& folder);

  // Parses the file's text; see Unreadable() for a text that holds no such save.
  explicit LegacyEngineMigration(std::string_view text);
  ~LegacyEngineMigration();

  // Why the text holds no such save (no XML, no Root/User, or a user without any part the import reads);
  // empty when it holds one.
  const std::string& Unreadable() const { return unreadable_; }

  void GetMainData(MainData& mainData);
  void GetStats(Stats& stats);
  void GetOptions(Options& options);
  void GetGameStats(GameStats& gameStats);
  void GetShopData(ShopData& shopData);
  std::map<std::string, std::string> GetMisc();

  const std::vector<std::string>& Faults() const { return faults_; }
  // Whether the Get calls so far read any value (an entry, a number, a text); a file whose every value is
  // damaged gives none.
  bool ReadAnyValue() const { return values_ > 0; }

 private:
  pugi::xml_node User() const;

  // One value of the file, or nothing with the reason (naming the element) in Faults().
  template <class F>
  auto Read(F&& read) -> std::optional<decltype(read())> {
    std::optional<decltype(read())> value = ReadPart(read);
    if (value) ++values_;
    return value;
  }
  // The same for an element that holds values, which is no value itself.
  template <class F>
  auto ReadPart(F&& read) -> std::optional<decltype(read())>;

  std::unique_ptr<pugi::xml_document> document_;
  std::string unreadable_;
  std::vector<std::string> faults_;
  int values_ = 0;
};

template <class F>
auto LegacyEngineMigration::ReadPart(F&& read) -> std::optional<decltype(read())> {
  try {
    return read();
  } catch (const ContentError& e) {
    faults_.push_back(e.InFile({}, *document_).what());
  } catch (const std::exception& e) {
    faults_.push_back(e.what());
  }
  return std::nullopt;
}

}  // namespace freerun
