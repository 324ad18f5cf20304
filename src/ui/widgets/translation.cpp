/*
 * Looks texts up in the localization manager, asking IsInited before Instance, so that a widget
 * filled too early gets an empty string instead.
 */
#include "ui/widgets/translation.h"

#include "shell/localization/localization_manager.h"

namespace freerun::ui {

std::string Translate(std::string_view key) {
  if (!LocalizationManager::IsInited()) return {};
  return LocalizationManager::Instance()->GetTranslation(key).value_or("");
}

std::string TranslateById(std::string_view key) {
  if (!LocalizationManager::IsInited()) return {};
  return LocalizationManager::Instance()->GetTranslationByID(key).value_or("");
}

}  // namespace freerun::ui
