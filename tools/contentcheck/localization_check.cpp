#include "localization_check.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/log.h"
#include "foundation/content_error.h"
#include "foundation/resources/resource_manager.h"
#include "shell/localization/interface_keys.h"
#include "shell/localization/localization_manager.h"

namespace freerun::tools {

namespace {

const std::string kListFile = std::string(LocalizationManager::kFolder) + "/" + LocalizationManager::kListFile;
const std::string kTableFile = std::string(LocalizationManager::kFolder) + "/" + LocalizationManager::kTableFile;

std::string WithoutHunter(std::string id) {
  constexpr std::string_view kHunter = "_HUNTER";
  for (std::size_t at = id.find(kHunter); at != std::string::npos; at = id.find(kHunter, at)) {
    id.erase(at, kHunter.size());
  }
  return id;
}

// Where a key is used, for the fault: the file and the element.
struct Use {
  std::string file;
  std::string element;
};

class LocalizationChecker {
 public:
  LocalizationChecker(std::filesystem::path root, ContentReport& report) : root_(std::move(root)), report_(report) {}

  void Run() {
    {
      engine::LogCapture capture;
      LocalizationManager::Init();
      for (const engine::LogRecord& record : capture.Records()) {
        if (record.level < engine::LogLevel::Error) continue;
        const bool table = record.text.find(LocalizationManager::kTableFile) != std::string::npos;
        Fault(table ? kTableFile : kListFile, {}, record.text);
      }
    }
    const LocalizationManager& localization = *LocalizationManager::Instance();
    CheckLanguages(localization);
    report_.texts = static_cast<int>(localization.Keys().size());
    CollectKeys();
    for (const auto& [key, use] : uses_) CheckKey(localization, key, use);
    LocalizationManager::Clear();
  }

 private:
  void Fault(std::string file, std::string element, std::string message) {
    report_.faults.push_back({std::move(file), std::move(element), std::move(message)});
  }

  void CheckLanguages(const LocalizationManager& localization) {
    pugi::xml_document doc;
    doc.load_file((root_ / kListFile).c_str());
    std::set<std::string> codes;
    std::size_t index = 0;
    for (pugi::xml_node node : doc.child("List").children()) {
      if (node.type() != pugi::node_element || index >= localization.Locales().size()) continue;
      const LanguageData& language = localization.Locales()[index++];
      ++report_.languages;
      const std::string element = ElementPath(node);
      if (language.index.empty()) {
        Fault(kListFile, element, "the language has no Index code");
      } else if (!codes.insert(language.index).second) {
        Fault(kListFile, element, "the code \"" + language.index + "\" is listed twice");
      }
      if (language.fontFile.empty()) {
        Fault(kListFile, element, "the language names no FontFile");
      } else if (!ResourceManager::FindResource(language.fontFile, ResourceManager::Kind::Binary)) {
        Fault(kListFile, element, "its font \"" + language.fontFile + "\" is not in the content");
      }
    }
    if (!localization.Locales().empty() && !codes.count(LocalizationManager::kFallbackLocale)) {
      Fault(kListFile, "List",
            std::string("English (\"") + LocalizationManager::kFallbackLocale + "\"), the fallback of every text, is not listed");
    }
  }

  void Use(const std::string& key, std::string file, std::string element) {
    if (!key.empty()) uses_.emplace(key, tools::Use{std::move(file), std::move(element)});
  }

  void CollectKeys() {
    for (std::string_view key : kInterfaceKeys) Use(std::string(key), kTableFile, "the interface");
    {
      const std::string file = "Commons/Shop_payed.xml";
      pugi::xml_document doc;
      doc.load_file((root_ / file).c_str());
      for (pugi::xpath_node item : doc.select_nodes("/Shop/Category/Item[@Name]")) {
        Use("item_" + std::string(item.node().attribute("Name").value()), file, ElementPath(item.node()));
      }
    }
    {
      const std::string file = "Commons/list_paid_mob.xml";
      pugi::xml_document doc;
      doc.load_file((root_ / file).c_str());
      for (pugi::xpath_node location : doc.select_nodes("/LocationList/Locations/Location[@Name]")) {
        Use("item_" + WithoutHunter(location.node().attribute("Name").value()), file, ElementPath(location.node()));
      }
      for (pugi::xpath_node story : doc.select_nodes("//Story[@Name]")) {
        const std::string name = story.node().attribute("Name").value();
        Use("item_" + WithoutHunter(name), file, ElementPath(story.node()));
        // The unlock popup names a story in full.
        Use("item_" + name, file, ElementPath(story.node()));
      }
    }
    ForEachLevelFile(root_, [&](const pugi::xml_document& doc, const std::string& file) {
      for (pugi::xpath_node area : doc.select_nodes("//*[@Type='Help'][@Description]")) {
        Use(area.node().attribute("Description").value(), file, ElementPath(area.node()));
      }
      for (pugi::xpath_node area : doc.select_nodes("//*[@Type='Trick'][@ItemName]")) {
        Use("item_" + WithoutHunter(area.node().attribute("ItemName").value()), file, ElementPath(area.node()));
      }
      for (pugi::xpath_node message : doc.select_nodes("//MessageOnScreen[@Text]")) {
        const std::string text = message.node().attribute("Text").value();
        if (!text.starts_with("_")) Use(text, file, ElementPath(message.node()));  // "_": a trigger variable
      }
    });
  }

  void CheckKey(const LocalizationManager& localization, const std::string& key, const tools::Use& use) {
    if (!localization.GetTranslation(key, LocalizationManager::kFallbackLocale)) {
      Fault(use.file, use.element, "uses the text \"" + key + "\", which " + kTableFile + " lacks");
      return;
    }
    for (const LanguageData& language : localization.Locales()) {
      if (localization.GetTranslation(key, language.index).value_or("").empty()) {
        Fault(use.file, use.element,
              "uses the text \"" + key + "\", which has no " + language.name + " (\"" + language.index + "\")");
      }
    }
  }

  std::filesystem::path root_;
  ContentReport& report_;
  // Each key with its first use.
  std::map<std::string, tools::Use> uses_;
};

}  // namespace

void CheckLocalization(const std::filesystem::path& root, ContentReport& report) { LocalizationChecker(root, report).Run(); }

}  // namespace freerun::tools
