/*
 * Fills the %key% placeholders of a text element with translations, again at each language change.
 * Awake saves the original text and its keys, because showing a translation overwrites the
 * placeholders in the element; OnLocaleUpdated then always rebuilds from the saved copy. The
 * result goes out through the virtual SetText, where the cropping variant shortens it.
 */
#include "shell/localization/localization_text.h"

#include "engine/object.h"
#include "shell/localization/localization_manager.h"

namespace freerun {

namespace {

// In UTF-8 the bytes after a character's first have the form 10xxxxxx.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::vector<std::string> LocalizationText::ParseKeys(std::string_view text) {
  std::vector<std::string> keys;
  bool inKey = false;
  std::string key;
  for (char c : text) {
    if (c == '%') {
      if (inKey) keys.push_back(std::move(key));
      key.clear();
      inKey = !inKey;
    } else if (inKey) {
      key += c;
    }
  }
  return keys;
}

void LocalizationText::Awake() {
  _text = GetObject().GetComponent<TextElement>();
  if (_text) {
    _origText = _text->Text();
    _keys = ParseKeys(_origText);
  }
  // Applies the current font and text at once, since a language chosen earlier raised its event
  // before this component subscribed.
  OnLocaleUpdated(true);
  if (LocalizationManager::IsInited()) {
    // Kept as a member so that OnDestroy can hand the same callback back; it captures this and
    // must not outlive the component.
    subscription_ = [this](bool updateFont) { OnLocaleUpdated(updateFont); };
    LocalizationManager::Instance()->UpdateEvent += subscription_;
  }
}

void LocalizationText::OnDestroy() {
  if (LocalizationManager::IsInited()) LocalizationManager::Instance()->UpdateEvent -= subscription_;
}

void LocalizationText::OnLocaleUpdated(bool updateFont) {
  const LocalizationManager* localization = LocalizationManager::IsInited() ? LocalizationManager::Instance() : nullptr;
  if (updateFont && _text && localization) _text->SetFont(localization->CurrentFont());
  // A text without keys is left as the screen gave it, though its font has already been updated.
  if (!_text || _keys.empty()) return;
  std::string text = _origText;
  for (const std::string& key : _keys) {
    const std::string placeholder = "%" + key + "%";
    const std::string translation = localization ? localization->GetTranslation(key).value_or("") : "";
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at)) {
      text.replace(at, placeholder.size(), translation);
      // Skips the inserted text; a translation containing its own placeholder would otherwise be
      // replaced forever.
      at += translation.size();
    }
  }
  SetText(std::move(text));
}

void LocalizationText::SetText(std::string text) { _text->SetText(std::move(text)); }

std::string LocalizationCropText::Crop(std::string text, int lengthChars) {
  int characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsContinuationByte(text[i])) continue;
    // Reached at the first byte of the character past the limit, so no character is split. With a
    // limit of 3, "abcd" becomes "abc..." while "abc" stays whole.
    if (characters == lengthChars) {
      text.resize(i);
      return text + "...";
    }
    ++characters;
  }
  return text;
}

void LocalizationCropText::SetText(std::string text) { LocalizationText::SetText(Crop(std::move(text), _len_chars)); }

}  // namespace freerun
