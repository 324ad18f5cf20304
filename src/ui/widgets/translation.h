#pragma once
// The current language's texts as the interface's widgets show them: nothing (the empty text) for a key the
// table does not hold, or while there are no languages.

#include <string>
#include <string_view>

namespace freerun::ui {

// LocalizationManager.GetTranslation.
std::string Translate(std::string_view key);
// LocalizationManager.GetTranslationByID: the text of "item_" + key (store items, locations, stories).
std::string TranslateById(std::string_view key);

}  // namespace freerun::ui
