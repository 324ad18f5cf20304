// Arbitrary bytes as the two language files: up to the first NUL byte the language list
// "Localization/localization_list.xml", after it the translation table "Localization/localization_all.xml"
// (no XML text holds a NUL). What reads is used as the screens use it: every language chosen in turn, every
// key translated, a cropping text and a text with placeholders translated and following each change; the
// bytes also go through the device-language mapping. A crash or a sanitizer report is a fault.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "content_root.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "shell/localization/localization_manager.h"
#include "shell/localization/localization_text.h"

namespace {

class ScreenText : public freerun::engine::Component, public freerun::TextElement {
 public:
  explicit ScreenText(std::string text) : text_(std::move(text)) {}
  const std::string& Text() const override { return text_; }
  void SetText(std::string text) override { text_ = std::move(text); }
  void SetFont(const freerun::LocalizedFont&) override {}

 private:
  std::string text_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace freerun;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = bytes.find('\0');
  const std::string folder = std::string(LocalizationManager::kFolder) + "/";
  fuzz::WriteContent(folder + LocalizationManager::kListFile, bytes.substr(0, split));
  fuzz::WriteContent(folder + LocalizationManager::kTableFile,
                     split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1));
  (void)LocalizationManager::SystemCode(bytes.substr(0, split));

  LocalizationManager* localization = LocalizationManager::Init();
  if (!localization) return 0;
  const std::vector<std::string> keys = localization->Keys();
  std::string screenText = "Label";
  for (std::size_t i = 0; i < keys.size() && i < 3; ++i) screenText += " %" + keys[i] + "%";
  {
    engine::Engine engine(std::make_unique<engine::ManualClock>());
    engine::Object& label = engine.CreateObject("Label");
    label.AddComponent<ScreenText>(screenText);
    label.AddComponent<LocalizationText>();
    engine::Object& crop = engine.CreateObject("Crop");
    crop.AddComponent<ScreenText>(keys.empty() ? std::string("%none%") : "%" + keys.front() + "%");
    crop.AddComponent<LocalizationCropText>();

    localization->ChangeLocale(std::nullopt);
    for (std::size_t i = 0; i < localization->Locales().size(); ++i) {
      localization->ChangeLocale(localization->GetNextLocale());
      for (const std::string& key : keys) {
        if (const std::optional<std::string> text = localization->GetTranslation(key)) {
          (void)LocalizationText::ParseKeys(*text);
          (void)LocalizationCropText::Crop(*text, LocalizationCropText::kDefaultLength);
        }
        (void)localization->GetTranslationByID(key);
      }
    }
  }
  LocalizationManager::Clear();
  return 0;
}
