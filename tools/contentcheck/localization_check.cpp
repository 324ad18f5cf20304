/*
 * Loads the languages and texts through the game's LocalizationManager, then checks the language
 * list, then looks up each text key that the interface, the shop, the location list and the level
 * files use. The manager is shared state: Run fills it first, both checks read it, and Run clears
 * it last. A key is checked only where it is first met, so the order of the sources in CheckUses
 * decides which file and element a missing text is listed under.
 */
#include "localization_check.h"

#include <algorithm>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include <pugixml.hpp>

#include "engine/log.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/util/quoted_text.h"
#include "shell/localization/interface_keys.h"
#include "shell/localization/localization_manager.h"

namespace freerun::tools {

namespace {

const std::string kListFile = std::string(LocalizationManager::kFolder) + "/" + LocalizationManager::kListFile;
const std::string kTableFile = std::string(LocalizationManager::kFolder) + "/" + LocalizationManager::kTableFile;

// Removes every "_HUNTER", wherever it stands: "A_HUNTER_1" becomes "A_1". The search resumes at
// the cut, because the erase has moved the rest of the string there.
std::string WithoutHunter(std::string id) {
  constexpr std::string_view kHunter = "_HUNTER";
  for (std::size_t at = id.find(kHunter); at != std::string::npos; at = id.find(kHunter, at)) {
    id.erase(at, kHunter.size());
  }
  return id;
}

class LocalizationChecker {
 public:
  LocalizationChecker(std::filesystem::path root, ContentFaults& faults, ContentReport& report)
      : root_(std::move(root)), faults_(faults), report_(report) {}

  void Run() {
    {
      // Load failures are read from the log, so the capture has to exist before Init runs. Its
      // block ends before the checks start, which keeps their own logging out of it.
      engine::LogCapture capture;
      LocalizationManager::Init();
      for (const engine::LogRecord& record : capture.Records()) {
        if (record.level < engine::LogLevel::Error) continue;
        // A record that does not mention the table's file name is put down to the list. The empty
        // place passed below makes it a fault of the whole file.
        const bool table = record.text.find(LocalizationManager::kTableFile) != std::string::npos;
        faults_.Add(table ? kTableFile : kListFile, std::string_view(), record.text);
      }
    }
    // This reference is used until both checks are done, so Clear has to stay the last step.
    const LocalizationManager& localization = *LocalizationManager::Instance();
    CheckLanguages(localization);
    report_.texts = static_cast<int>(localization.Keys().size());
    CheckUses(localization);
    LocalizationManager::Clear();
  }

 private:
  // Parses the list a second time, because a fault needs the XML element and the manager's locales
  // carry none. The nth element under List is paired with the nth locale, which holds only while
  // the manager keeps one locale per element in file order. Comments and other non-element nodes
  // do not advance the index, and elements beyond the last locale are skipped.
  void CheckLanguages(const LocalizationManager& localization) {
    pugi::xml_document doc;
    doc.load_file((root_ / kListFile).c_str());
    std::set<std::string> codes;
    std::size_t index = 0;
    for (pugi::xml_node node : doc.child("List").children()) {
      if (node.type() != pugi::node_element || index >= localization.Locales().size()) continue;
      const LanguageData& language = localization.Locales()[index++];
      ++report_.languages;
      // An empty code is never put in the set, so two languages without one are each told that it
      // is absent, not that it is listed twice.
      if (language.index.empty()) {
        faults_.Add(kListFile, node, "the language has no Index code");
      } else if (!codes.insert(language.index).second) {
        faults_.Add(kListFile, node, "the code " + Quoted(language.index) + " is listed twice");
      }
      // The font is looked up through the resource manager while the list is read from root_, so
      // both must point at the same content folder.
      if (language.fontFile.empty()) {
        faults_.Add(kListFile, node, "the language names no FontFile");
      } else if (!ResourceManager::FindResource(language.fontFile, ResourceManager::Kind::Binary)) {
        faults_.Add(kListFile, node, "its font " + Quoted(language.fontFile) + " is not in the content");
      }
    }
    if (!localization.Locales().empty() && !codes.count(LocalizationManager::kFallbackLocale)) {
      faults_.Add(kListFile, "List",
                  std::string("English (\"") + LocalizationManager::kFallbackLocale +
                      "\"), the fallback of every text, is not listed");
    }
  }

  // Each key is checked once, at its first use, while the document that uses it is open.
  bool FirstUse(const std::string& key) { return !key.empty() && checked_.insert(key).second; }

  void CheckUses(const LocalizationManager& localization) {
    for (std::string_view name : kInterfaceKeys) {
      const std::string key(name);
      if (!FirstUse(key)) continue;
      for (std::string& fault : KeyFaults(localization, key)) {
        faults_.Add(kTableFile, "the interface", std::move(fault));
      }
    }
    const auto use = [&](const std::string& key, const std::string& file, pugi::xml_node element) {
      if (!FirstUse(key)) return;
      for (std::string& fault : KeyFaults(localization, key)) faults_.Add(file, element, std::move(fault));
    };
    {
      const std::string file = "Commons/Shop_payed.xml";
      pugi::xml_document doc;
      // The result is not tested: a file that fails to load leaves the document empty, the query
      // selects nothing and no key is checked.
      doc.load_file((root_ / file).c_str());
      for (pugi::xpath_node item : doc.select_nodes("/Shop/Category/Item[@Name]")) {
        use("item_" + std::string(item.node().attribute("Name").value()), file, item.node());
      }
    }
    {
      const std::string file = "Commons/list_paid_mob.xml";
      pugi::xml_document doc;
      doc.load_file((root_ / file).c_str());
      for (pugi::xpath_node location : doc.select_nodes("/LocationList/Locations/Location[@Name]")) {
        // A location "X_HUNTER" and a location "X" both lead to the key "item_X", which is checked
        // once.
        use("item_" + WithoutHunter(location.node().attribute("Name").value()), file, location.node());
      }
      for (pugi::xpath_node story : doc.select_nodes("//Story[@Name]")) {
        const std::string name = story.node().attribute("Name").value();
        use("item_" + WithoutHunter(name), file, story.node());
        // The unlock popup names a story in full.
        use("item_" + name, file, story.node());
      }
    }
    ForEachLevelFile(root_, [&](const pugi::xml_document& doc, const std::string& file) {
      for (pugi::xpath_node area : doc.select_nodes("//*[@Type='Help'][@Description]")) {
        use(area.node().attribute("Description").value(), file, area.node());
      }
      for (pugi::xpath_node area : doc.select_nodes("//*[@Type='Trick'][@ItemName]")) {
        // The prefix keeps this key from being empty, so an empty ItemName is looked up as
        // "item_", whereas an empty Description is skipped.
        use("item_" + WithoutHunter(area.node().attribute("ItemName").value()), file, area.node());
      }
      for (pugi::xpath_node message : doc.select_nodes("//MessageOnScreen[@Text]")) {
        const std::string text = message.node().attribute("Text").value();
        if (!text.starts_with("_")) use(text, file, message.node());  // "_": a trigger variable
      }
    });
  }

  // Asks for the fallback language first: a key without a text there gives one fault and not one
  // for each language. Otherwise each listed language whose text is absent or empty gives its own
  // fault, and the fallback is among them if its text is there but empty.
  static std::vector<std::string> KeyFaults(const LocalizationManager& localization, const std::string& key) {
    if (!localization.GetTranslation(key, LocalizationManager::kFallbackLocale)) {
      return {"uses the text " + Quoted(key) + ", which " + kTableFile + " lacks"};
    }
    std::vector<std::string> faults;
    for (const LanguageData& language : localization.Locales()) {
      if (localization.GetTranslation(key, language.index).value_or("").empty()) {
        faults.push_back("uses the text " + Quoted(key) + ", which has no " + ShortText(language.name) + " (" +
                         Quoted(language.index) + ")");
      }
    }
    return faults;
  }

  std::filesystem::path root_;
  // The faults and the report belong to the caller and must outlive the checker, which lives for a
  // single Run.
  ContentFaults& faults_;
  ContentReport& report_;
  // The keys checked, each at its first use.
  std::unordered_set<std::string> checked_;
};

}  // namespace

void CheckLocalization(const std::filesystem::path& root, ContentFaults& faults, ContentReport& report) {
  LocalizationChecker(root, faults, report).Run();
}

}  // namespace freerun::tools
