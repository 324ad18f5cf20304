#pragma once
// The languages and the translated texts, read once at start-up from "Localization", and the current
// language with its font.
//
// "localization_list.xml": root `List`, one child element per language: the element's name, `Index` (the
// language code, "eng") and `FontFile` (the font's resource path, "Fonts/DejaVuSans-Bold").
// "localization_all.xml": root `log`, one child element per text: the element's name is the key, each
// attribute holds the text in the language its name gives.
//
// A text is looked up in the current language, then in "eng"; a key whose element has neither gives the
// visible marker "%" + code + "_" + key + "%", and a key without an element gives nothing. Either file
// missing or malformed is logged naming it and kept as Fault(); lookups then give nothing, so a game start
// stops on it as on a catalogue it cannot read.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "foundation/runtime/action_extenstions.h"
#include "shell/abstract_manager.h"

namespace freerun {

namespace engine {
class Locale;
}

struct LanguageData {
  // The element name of the language in the list.
  std::string name;
  // The language code ("eng", "rus").
  std::string index;
  // The resource path of the language's font.
  std::string fontFile;
};

// The font the current language asks for.
struct LocalizedFont {
  // The resource path as the list gives it; empty before any language is chosen.
  std::string resource;
  // Its last segment without extension: the font name the text renderer draws with ("DejaVuSans-Bold").
  std::string name;
  // The font file in the content, when it exists.
  std::optional<std::filesystem::path> file;
};

class LocalizationManager : public AbstractManager<LocalizationManager> {
 public:
  static constexpr const char* kManagerName = "freerun::LocalizationManager";
  static constexpr const char* kFolder = "Localization";
  static constexpr const char* kListFile = "localization_list.xml";
  static constexpr const char* kTableFile = "localization_all.xml";
  static constexpr const char* kFallbackLocale = "eng";

  LocalizationManager();
  ~LocalizationManager() override;

  // Selects the first listed language with this code, else (also for nothing) the first listed one; the font
  // loads when it differs from the loaded one. UpdateEvent is raised every time, with whether the font changed.
  void ChangeLocale(const std::optional<std::string>& code);
  // The code of the language after the current one, wrapping; the first one's when the current is not listed.
  std::string GetNextLocale() const;

  std::optional<std::string> GetTranslation(std::string_view key) const;
  // The text of `key` in `locale`: empty when its element lacks that language, nothing without an element.
  std::optional<std::string> GetTranslation(std::string_view key, std::string_view locale) const;
  // The text of "item_" + `key`, with every "_HUNTER" removed from `key` first.
  std::optional<std::string> GetTranslationByID(std::string_view key) const;

  // The language code for the device's most preferred language ("eng" for every language without its own).
  static std::string GetSystem(const engine::Locale& locale);
  // The same for one language tag as the device gives it ("ru", "zh-TW").
  static std::string SystemCode(std::string_view languageTag);
  // A device language tag that SystemCode turns into `code` ("de" for "ger", "en" for "eng"); empty when none does.
  static std::string SystemTag(std::string_view code);

  // The current language; nothing before the first ChangeLocale.
  const LanguageData* CurrentLocale() const { return current_; }
  const LocalizedFont& CurrentFont() const { return currentFont_; }
  const std::vector<LanguageData>& Locales() const { return _locales; }
  // The codes of the listed languages, in list order, comma-separated ("eng, ger, rus").
  std::string ListedCodes() const;
  // Every key of the table, in file order (the first element of a key that appears twice).
  std::vector<std::string> Keys() const;
  // Why the languages or the texts cannot be used (the first file that cannot be read, or lists nothing),
  // naming the file; empty when both can.
  const std::string& Fault() const { return fault_; }

  // Raised by every ChangeLocale with whether the font changed.
  Multicast<bool> UpdateEvent;

 protected:
  bool InitInternal() override;

 private:
  void LoadFont(const std::string& fontFile);

  std::vector<LanguageData> _locales;
  std::string fault_;
  std::unique_ptr<pugi::xml_document> table_;
  // The table's `log` element.
  pugi::xml_node _LocalizationTexts;
  // The first element of each key.
  std::map<std::string, pugi::xml_node, std::less<>> index_;
  const LanguageData* current_ = nullptr;
  // The font resource now loaded; none before the first language.
  std::optional<std::string> _currentFontFile;
  LocalizedFont currentFont_;
};

}  // namespace freerun
