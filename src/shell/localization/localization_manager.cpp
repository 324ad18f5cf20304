/*
 * Reads the language list and the text table, then answers lookups in whichever language is
 * selected. InitInternal fills the list and indexes the table's nodes by key, ChangeLocale picks a
 * list entry, loads its font and tells subscribers, and lookups read the attribute named by the
 * current code. The current language is a pointer into the list and the index holds handles into
 * the parsed document, so neither may be rebuilt while those are in use. The static functions
 * convert between device tags and game codes without touching this state.
 */
#include "shell/localization/localization_manager.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "engine/devices/locale.h"
#include "engine/log.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/xml/xml_utils.h"

namespace freerun {

namespace {

// Gives null when the file cannot be read. The path is logged here, so InitInternal only has to
// record the fault and must not log it again.
std::unique_ptr<pugi::xml_document> OpenLanguageFile(const char* file) {
  std::unique_ptr<pugi::xml_document> document =
      XmlUtils::OpenXMLDocument(LocalizationManager::kFolder, file, XmlUtils::OpenXmlType::Normal, true);
  if (!document) {
    engine::Log::Error(std::string("Localization: ") + LocalizationManager::kFolder + "/" + file + " cannot be read");
  }
  return document;
}

// ISO 639 language to the game's language code; every other language is English.
constexpr std::array<std::pair<std::string_view, std::string_view>, 26> kSystemLanguages{{
    {"ar", "arab"}, {"cs", "cze"}, {"da", "dan"}, {"nl", "dut"}, {"fi", "finn"}, {"fr", "fre"}, {"de", "ger"},
    {"el", "gre"},  {"he", "heb"}, {"iw", "heb"}, {"it", "ita"}, {"ja", "jap"},  {"ko", "kor"}, {"lv", "lat"},
    {"nb", "nor"},  {"nn", "nor"}, {"no", "nor"}, {"pl", "pol"}, {"pt", "por"},  {"ru", "rus"}, {"es", "spa"},
    {"sv", "swe"},  {"th", "thai"}, {"tr", "tur"}, {"uk", "ukr"}, {"vi", "viet"},
}};

}  // namespace

LocalizationManager::LocalizationManager() = default;
LocalizationManager::~LocalizationManager() = default;

// Returns true even when a file is unusable: the trouble is carried by fault_, and the lookups
// cope with an empty list or index.
bool LocalizationManager::InitInternal() {
  const std::string listFile = std::string(kFolder) + "/" + kListFile;
  const std::string tableFile = std::string(kFolder) + "/" + kTableFile;
  // The first fault is kept for the start-up's alert; OpenLanguageFile logs its own.
  const auto keep = [this](const std::string& text) {
    if (fault_.empty()) fault_ = text;
  };
  const auto fail = [&keep](const std::string& text) {
    engine::Log::Error("Localization: " + text);
    keep(text);
  };
  if (const std::unique_ptr<pugi::xml_document> list = OpenLanguageFile(kListFile)) {
    for (pugi::xml_node language : list->child("List").children()) {
      if (language.type() != pugi::node_element) continue;
      _locales.push_back({language.name(), XmlUtils::ParseString(language.attribute("Index"), ""),
                          XmlUtils::ParseString(language.attribute("FontFile"), "")});
    }
    if (_locales.empty()) fail(listFile + " lists no language");
  } else {
    keep(listFile + " cannot be read");
  }
  table_ = OpenLanguageFile(kTableFile);
  if (table_) {
    _LocalizationTexts = table_->child("log");
    // A missing element leaves a null pugixml node, whose children() is empty, so the loop below
    // and Keys() run zero times.
    if (!_LocalizationTexts) fail(tableFile + " has no log element");
    for (pugi::xml_node text : _LocalizationTexts.children()) {
      // emplace leaves an existing entry alone, so a repeated key keeps its first element. The
      // stored node is a light handle, valid only while table_ lives.
      if (text.type() == pugi::node_element) index_.emplace(text.name(), text);
    }
  } else {
    keep(tableFile + " cannot be read");
  }
  return true;
}

void LocalizationManager::ChangeLocale(const std::optional<std::string>& code) {
  if (_locales.empty()) {
    engine::Log::Error("Localization: no language is listed; the language stays as it is");
    return;
  }
  // An absent code matches no entry, so it takes the same path to the first language as an unknown
  // code.
  const auto found = std::find_if(_locales.begin(), _locales.end(),
                                  [&](const LanguageData& language) { return code && language.index == *code; });
  current_ = found != _locales.end() ? &*found : &_locales.front();
  // _currentFontFile starts with no value, which differs even from an empty path, so the first
  // call always loads and reports a font change.
  const bool fontChanged = _currentFontFile != current_->fontFile;
  if (fontChanged) {
    _currentFontFile = current_->fontFile;
    LoadFont(current_->fontFile);
  }
  // Subscribers run last because they read the current language and font back from this manager.
  for (const auto& subscriber : UpdateEvent.Subscribers()) subscriber(fontChanged);
}

void LocalizationManager::LoadFont(const std::string& fontFile) {
  // Starts from a fresh record so that a font that is not found does not leave the previous
  // language's file or name behind.
  currentFont_ = LocalizedFont{fontFile, {}, {}};
  if (fontFile.empty()) return;
  const std::string withoutExtension = ResourceManager::RemoveExtension(fontFile);
  // For "Fonts/DejaVuSans-Bold" the slash is at 5, so the name starts at 6: "DejaVuSans-Bold". A
  // path without a slash is used whole.
  const std::size_t slash = withoutExtension.find_last_of("/\\");
  currentFont_.name = slash == std::string::npos ? withoutExtension : withoutExtension.substr(slash + 1);
  currentFont_.file = ResourceManager::FindResource(fontFile, ResourceManager::Kind::Binary);
  if (!currentFont_.file) engine::Log::Error("Localization: the font " + fontFile + " is not in the content");
}

std::string LocalizationManager::GetNextLocale() const {
  if (_locales.empty()) return {};
  // Entries are compared by address, so before the first ChangeLocale the null current_ matches
  // nothing and the first code is given.
  const auto found = std::find_if(_locales.begin(), _locales.end(),
                                  [&](const LanguageData& language) { return &language == current_; });
  // The end test must come first, since std::next may not be applied to the end iterator. With
  // three languages and the third current, this returns the first.
  if (found == _locales.end() || std::next(found) == _locales.end()) return _locales.front().index;
  return std::next(found)->index;
}

std::optional<std::string> LocalizationManager::GetTranslation(std::string_view key, std::string_view locale) const {
  const auto found = index_.find(key);
  if (found == index_.end()) return std::nullopt;
  // pugixml gives an empty value for an absent attribute, so a language that is missing and one
  // whose text is blank look the same to the caller.
  return std::string(found->second.attribute(std::string(locale).c_str()).value());
}

// Only an empty text is retried in English; a key without an element returns nothing at once. With
// "rus" current and "ctrl_ok" blank in both languages the result is "%rus_ctrl_ok%". Before any
// language is chosen the code is empty, so the English text is found on the second try.
std::optional<std::string> LocalizationManager::GetTranslation(std::string_view key) const {
  const std::string code = current_ ? current_->index : std::string();
  std::optional<std::string> text = GetTranslation(key, code);
  if (text && text->empty()) text = GetTranslation(key, kFallbackLocale);
  if (!text) return std::nullopt;
  if (!text->empty()) return text;
  return "%" + code + "_" + std::string(key) + "%";
}

std::optional<std::string> LocalizationManager::GetTranslationByID(std::string_view key) const {
  std::string id(key);
  constexpr std::string_view kHunter = "_HUNTER";
  // The search resumes at the cut itself, because the following text has moved there:
  // "A_HUNTER_HUNTER" loses both parts and becomes "A".
  for (std::size_t at = id.find(kHunter); at != std::string::npos; at = id.find(kHunter, at)) id.erase(at, kHunter.size());
  return GetTranslation("item_" + id);
}

std::vector<std::string> LocalizationManager::Keys() const {
  std::vector<std::string> keys;
  for (pugi::xml_node text : _LocalizationTexts.children()) {
    // Node equality means the same element, so a later duplicate is skipped. at() cannot throw
    // here, as InitInternal indexed every element of this same parent.
    if (text.type() == pugi::node_element && index_.at(text.name()) == text) keys.emplace_back(text.name());
  }
  return keys;
}

std::string LocalizationManager::SystemCode(std::string_view languageTag) {
  // Without a separator the position is npos and substr takes the whole tag, so "ru" and "ru-RU"
  // both give "ru".
  const std::size_t dash = languageTag.find_first_of("-_");
  const std::string_view language = languageTag.substr(0, dash);
  if (language == "zh") {
    // The script when the device names one (it comes before the country), else the countries that write each
    // form. Subtags compare without case: systems write the script "Hans", SDL upper-cases it to "HANS".
    const auto is = [](std::string_view subtag, std::initializer_list<std::string_view> names) {
      return std::any_of(names.begin(), names.end(),
                         [&](std::string_view name) { return XmlUtils::SameTextIgnoringCase(subtag, name); });
    };
    std::string_view rest = dash == std::string_view::npos ? std::string_view() : languageTag.substr(dash + 1);
    // The first recognised subtag decides, so "zh-Hans-HK" gives "chi2" before HK is looked at.
    // Unrecognised subtags are passed over, and a plain "zh" falls through to English.
    while (!rest.empty()) {
      const std::size_t end = rest.find_first_of("-_");
      const std::string_view subtag = rest.substr(0, end);
      if (is(subtag, {"Hans", "CN", "SG"})) return "chi2";
      if (is(subtag, {"Hant", "TW", "HK", "MO"})) return "chi1";
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return kFallbackLocale;
  }
  for (const auto& [iso, code] : kSystemLanguages) {
    if (iso == language) return std::string(code);
  }
  return kFallbackLocale;
}

std::string LocalizationManager::SystemTag(std::string_view code) {
  // English and the two Chinese codes are not in kSystemLanguages, so they need their own answers
  // here, matching the cases SystemCode treats apart.
  if (code == kFallbackLocale) return "en";
  if (code == "chi2") return "zh-Hans";
  if (code == "chi1") return "zh-Hant";
  // Where several tags share a code the earliest row wins: "nor" gives "nb" and "heb" gives "he".
  for (const auto& [iso, listed] : kSystemLanguages) {
    if (listed == code) return std::string(iso);
  }
  return {};
}

std::string LocalizationManager::ListedCodes() const {
  std::string codes;
  for (const LanguageData& language : _locales) codes += (codes.empty() ? "" : ", ") + language.index;
  return codes;
}

std::string LocalizationManager::GetSystem(const engine::Locale& locale) {
  const std::vector<std::string> languages = locale.PreferredLanguages();
  // Only the first preference counts: a device listing Icelandic and then German gets English, not
  // German.
  return languages.empty() ? std::string(kFallbackLocale) : SystemCode(languages.front());
}

}  // namespace freerun
