#pragma once
// Translates a text element of a screen: the text as the screen gives it holds %key% placeholders, each
// replaced by the key's text in the current language; the element follows every change of language, and its
// font follows the language's font.

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "foundation/runtime/action_extenstions.h"

namespace freerun {

struct LocalizedFont;

// The text widget a LocalizationText translates; the interface's text elements implement it on the same
// engine object.
class TextElement {
 public:
  virtual ~TextElement() = default;
  virtual const std::string& Text() const = 0;
  virtual void SetText(std::string text) = 0;
  virtual void SetFont(const LocalizedFont& font) = 0;
};

class LocalizationText : public engine::Component {
 public:
  // The keys of `text` in order: a "%" opens a key and the next closes it ("%%" is an empty key); an unclosed
  // key at the end is dropped.
  static std::vector<std::string> ParseKeys(std::string_view text);

  // Finds the text element on its object, reads its keys, shows the translation and follows the language.
  void Awake() override;
  void OnDestroy() override;

  void OnLocaleUpdated(bool updateFont);

  const std::vector<std::string>& Keys() const { return _keys; }

 protected:
  // Shows the translated text.
  virtual void SetText(std::string text);

  TextElement* _text = nullptr;

 private:
  std::vector<std::string> _keys;
  std::string _origText;
  Callback<bool> subscription_;
};

// A translated text that shows at most `_len_chars` characters (code points) whole; a longer one is cut to
// that many characters followed by "...".
class LocalizationCropText : public LocalizationText {
 public:
  static constexpr int kDefaultLength = 20;
  explicit LocalizationCropText(int lengthChars = kDefaultLength) : _len_chars(lengthChars) {}

  // `text` as the crop shows it.
  static std::string Crop(std::string text, int lengthChars);

 protected:
  void SetText(std::string text) override;

 private:
  int _len_chars;
};

}  // namespace freerun
