// The languages and translated texts: lookups with their fallbacks, the choice of language and its font, the
// device's language, and the texts of screens that follow the language.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless/headless_locale.h"
#include "engine/log.h"
#include "engine/sdl/sdl_devices.h"
#include "foundation/resources/resource_manager.h"
#include "shell/localization/localization_manager.h"
#include "shell/localization/localization_text.h"
#include "shell_test_support.h"

namespace freerun::shell_testing {
namespace {

// Exercises the language manager from its lookups up to the text components that follow it. The
// fixture points the resource root at the test languages before Init, since the manager reads its
// files from there, and clears the manager before putting the old root back. The manager keeps the
// current language and font between calls, so the order of ChangeLocale calls in a test decides
// what is expected. A derived fixture adds an engine whose text components listen to UpdateEvent.
class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot_ = ResourceManager::Root();
    ResourceManager::SetRoot(kShellData / "localization");
    localization_ = LocalizationManager::Init();
    ASSERT_NE(localization_, nullptr);
  }
  void TearDown() override {
    LocalizationManager::Clear();
    ResourceManager::SetRoot(savedRoot_);
  }

  // Records each UpdateEvent's argument.
  std::vector<bool>& WatchUpdates() {
    // Subscribe before the first ChangeLocale, or its event is missed. A second call would add a
    // second handler and record each event twice.
    localization_->UpdateEvent += [this](bool fontChanged) { updates_.push_back(fontChanged); };
    return updates_;
  }

  LocalizationManager* localization_ = nullptr;
  std::vector<bool> updates_;
  fs::path savedRoot_;
};

// A known key without a text in the current language or English gives a marker built from both
// names, such as %rus_german_only%. An unknown key gives nullopt, so callers can tell the two
// apart.
TEST_F(LocalizationTest, LookupsFallBackToEnglishThenToTheMarker) {
  struct Case {
    const char* locale;
    const char* key;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"rus", "ctrl_ok", "Хорошо"},
      {"rus", "english_only", "Only English"},
      {"rus", "empty_russian", "English"},  // an empty text counts as missing
      {"rus", "german_only", "%rus_german_only%"},
      {"ger", "german_only", "Nur Deutsch"},
      {"eng", "german_only", "%eng_german_only%"},
      {"rus", "no_such_key", std::nullopt},
  };
  for (const Case& c : cases) {
    localization_->ChangeLocale(std::string(c.locale));
    EXPECT_EQ(localization_->GetTranslation(c.key), c.text) << c.locale << " " << c.key;
  }
  // The first element of a key holds its texts.
  EXPECT_EQ(localization_->GetTranslation("ctrl_ok", "eng"), "OK");
  // One language asked directly: empty without the attribute, nothing without the element.
  EXPECT_EQ(localization_->GetTranslation("english_only", "ger"), "");
  EXPECT_EQ(localization_->GetTranslation("no_such_key", "eng"), std::nullopt);
}

// The suffix is cut off before the lookup, so DOWNTOWN_HUNTER shares the text of DOWNTOWN. An id
// without a text gives nullopt, not a marker.
TEST_F(LocalizationTest, IdsDropTheHunterSuffix) {
  localization_->ChangeLocale(std::string("rus"));
  EXPECT_EQ(localization_->GetTranslationByID("DOWNTOWN_HUNTER"), "Центр");
  EXPECT_EQ(localization_->GetTranslationByID("DOWNTOWN_STORY_01_HUNTER"), "First rooftops");
  EXPECT_EQ(localization_->GetTranslationByID("TECHPARK"), std::nullopt);
}

TEST_F(LocalizationTest, ChangingTheLanguageLoadsItsFontOnlyWhenItChanges) {
  std::vector<bool>& updates = WatchUpdates();
  EXPECT_EQ(localization_->CurrentLocale(), nullptr);
  localization_->ChangeLocale(std::string("eng"));
  localization_->ChangeLocale(std::string("eng"));  // the same language again: the event still fires
  localization_->ChangeLocale(std::string("ger"));  // same font
  EXPECT_EQ(localization_->CurrentFont().name, "Latin");
  localization_->ChangeLocale(std::string("rus"));
  EXPECT_EQ(localization_->CurrentLocale()->name, "Russian");
  EXPECT_EQ(localization_->CurrentFont().resource, "Fonts/Cyrillic.ttf");
  EXPECT_EQ(localization_->CurrentFont().name, "Cyrillic");
  // An assertion that stops the test, because the next line dereferences the optional.
  ASSERT_TRUE(localization_->CurrentFont().file.has_value());
  EXPECT_EQ(localization_->CurrentFont().file->filename(), "Cyrillic.ttf");
  localization_->ChangeLocale(std::string("xx"));   // unlisted: the first language
  EXPECT_EQ(localization_->CurrentLocale()->index, "eng");
  localization_->ChangeLocale(std::nullopt);        // none stored: the first language, font unchanged
  // One entry for each of the six calls: eng loads Latin (true), eng again and ger keep it (false,
  // false), rus brings Cyrillic (true), xx falls back to eng and so to Latin (true), and nullopt
  // stays on eng (false).
  EXPECT_EQ(updates, (std::vector<bool>{true, false, false, true, true, false}));
}

// The font's name is set even when no file is found for it, so code that loads the font has to
// check the file and not the name.
TEST_F(LocalizationTest, AFontTheContentLacksIsLoggedAndTheLanguageStillChanges) {
  engine::LogCapture log;
  localization_->ChangeLocale(std::string("kli"));
  EXPECT_EQ(localization_->CurrentLocale()->index, "kli");
  EXPECT_EQ(localization_->CurrentFont().name, "Missing");
  EXPECT_FALSE(localization_->CurrentFont().file.has_value());
  EXPECT_TRUE(log.Contains("Fonts/Missing"));
}

TEST_F(LocalizationTest, TheNextLanguageWraps) {
  EXPECT_EQ(localization_->GetNextLocale(), "eng");  // none chosen yet: the first
  localization_->ChangeLocale(std::string("ger"));
  EXPECT_EQ(localization_->GetNextLocale(), "rus");
  // The last language of the test list, so the next one is the first again.
  localization_->ChangeLocale(std::string("kli"));
  EXPECT_EQ(localization_->GetNextLocale(), "eng");
}

TEST(LocalizationSystem, TheDevicesLanguageMapsToACode) {
  // For Chinese the region decides: TW and HK give chi1 and CN gives chi2, while a bare zh falls
  // to eng, as does the unlisted eu.
  const std::pair<const char*, const char*> cases[] = {
      {"ru", "rus"},  {"de-DE", "ger"}, {"pt-BR", "por"}, {"nb-NO", "nor"},  {"he", "heb"},   {"ja-JP", "jap"},
      {"zh-TW", "chi1"}, {"zh-HK", "chi1"}, {"zh-CN", "chi2"}, {"zh", "eng"}, {"en-GB", "eng"}, {"eu", "eng"},
  };
  for (const auto& [tag, code] : cases) EXPECT_EQ(LocalizationManager::SystemCode(tag), code) << tag;
  engine::HeadlessLocale locale;
  // The first preference wins: uk-UA gives ukr although ru follows it. An empty list gives eng.
  locale.SetPreferredLanguages({"uk-UA", "ru"});
  EXPECT_EQ(LocalizationManager::GetSystem(locale), "ukr");
  locale.SetPreferredLanguages({});
  EXPECT_EQ(LocalizationManager::GetSystem(locale), "eng");
}

// Chinese by its script, as the SDL locale reports it: the language lower-case and the rest upper-case, the
// script (and any country after it) in the country field. The script decides before a country.
TEST(LocalizationSystem, ChineseByScriptThroughTheSdlLocalesFormatting) {
  struct Case {
    const char* country;
    const char* code;
  };
  // Hant_CN shows the precedence: CN alone would give chi2, but the script makes it chi1. A script
  // that is neither Hans nor Hant, with no country, ends at eng.
  for (const Case& c : {Case{"Hans", "chi2"}, Case{"Hant", "chi1"}, Case{"Hans_CN", "chi2"}, Case{"Hant_TW", "chi1"},
                        Case{"Hant_CN", "chi1"}, Case{"Hans_HK", "chi2"}, Case{"Latn", "eng"}, Case{"sg", "chi2"}}) {
    const std::string tag = engine::SdlLocale::Format("zh", c.country);
    EXPECT_EQ(LocalizationManager::SystemCode(tag), c.code) << tag;
  }
  EXPECT_EQ(LocalizationManager::SystemCode("zh-Hant-TW"), "chi1");
  EXPECT_EQ(LocalizationManager::SystemCode("zh-hans"), "chi2");
}

// Init still returns a manager when both files are missing, so callers get empty answers and not a
// null pointer. This test has no fixture, so it saves and restores the resource root itself.
TEST(LocalizationFiles, MissingFilesAreLoggedAndLookupsGiveNothing) {
  const fs::path savedRoot = ResourceManager::Root();
  ResourceManager::SetRoot(kShellData / "catalogues");  // no Localization folder
  engine::LogCapture log;
  LocalizationManager* localization = LocalizationManager::Init();
  ASSERT_NE(localization, nullptr);
  EXPECT_TRUE(log.Contains("localization_list.xml"));
  EXPECT_TRUE(log.Contains("localization_all.xml"));
  localization->ChangeLocale(std::string("eng"));
  EXPECT_EQ(localization->CurrentLocale(), nullptr);
  EXPECT_EQ(localization->GetTranslation("ctrl_ok"), std::nullopt);
  EXPECT_EQ(localization->GetNextLocale(), "");
  LocalizationManager::Clear();
  ResourceManager::SetRoot(savedRoot);
}

// --- Texts of screens ---------------------------------------------------------------------------

class FakeText : public engine::Component, public TextElement {
 public:
  explicit FakeText(std::string text) : text_(std::move(text)) {}
  const std::string& Text() const override { return text_; }
  void SetText(std::string text) override { text_ = std::move(text); }
  // Only the names are kept, in call order, so a test can check both which fonts were set and how
  // often.
  void SetFont(const LocalizedFont& font) override { fonts.push_back(font.name); }

  std::vector<std::string> fonts;

 private:
  std::string text_;
};

class LocalizationTextTest : public LocalizationTest {
 protected:
  void SetUp() override {
    LocalizationTest::SetUp();
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>());
    localization_->ChangeLocale(std::string("eng"));
  }
  void TearDown() override {
    // Texts remove their subscription from the manager's event when they are destroyed, so the
    // engine has to go while the manager still exists.
    engine_.reset();
    LocalizationTest::TearDown();
  }

  // The text element is added first because the localization component works on it, and the
  // translation is already in place when this returns. Extra arguments go to the component, such
  // as the length for a cropped text.
  template <class Text = LocalizationText, class... Args>
  FakeText& MakeText(std::string text, Args&&... args) {
    engine::Object& object = engine_->CreateObject("Text");
    FakeText& element = object.AddComponent<FakeText>(std::move(text));
    object.AddComponent<Text>(std::forward<Args>(args)...);
    return element;
  }

  std::unique_ptr<engine::Engine> engine_;
};

TEST(LocalizationTextKeys, PlaceholdersAreReadInOrder) {
  // Percent signs pair up from the left: in the first case %a% is closed before %b% opens, so the
  // two signs in the middle are no empty key.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"Label %a%%b%", {"a", "b"}},
      {"%ctrl_ok%", {"ctrl_ok"}},
      {"%% and %x", {""}},  // an empty key; the unclosed one is dropped
      {"no keys", {}},
  };
  for (const auto& [text, keys] : cases) EXPECT_EQ(LocalizationText::ParseKeys(text), keys) << text;
}

TEST_F(LocalizationTextTest, ATextShowsItsTranslationsAndFollowsTheLanguage) {
  FakeText& label = MakeText("Label %a%%b%");
  EXPECT_EQ(label.Text(), "Label AB");
  // An unknown key leaves nothing between the brackets, while a known key without a text shows its
  // marker.
  FakeText& unknown = MakeText("[%no_such_key%] %german_only%");
  EXPECT_EQ(unknown.Text(), "[] %eng_german_only%");
  FakeText& plain = MakeText("Plain");

  localization_->ChangeLocale(std::string("rus"));
  // Once shown, "Label AB" has no placeholders left, so following the language depends on the
  // component keeping the original text.
  EXPECT_EQ(label.Text(), "Label АБ");
  EXPECT_EQ(unknown.Text(), "[] %rus_german_only%");
  EXPECT_EQ(plain.Text(), "Plain");
  // The font at creation, then each change of font.
  EXPECT_EQ(label.fonts, (std::vector<std::string>{"Latin", "Cyrillic"}));
  // The event fires here too, but with false, so no font is set again.
  localization_->ChangeLocale(std::string("rus"));
  EXPECT_EQ(label.fonts.size(), 2u);
}

TEST_F(LocalizationTextTest, ADestroyedTextNoLongerFollows) {
  FakeText& label = MakeText("%ctrl_ok%");
  const std::size_t subscribers = localization_->UpdateEvent.Subscribers().size();
  // The reference is dead after this call, so the test looks only at the event's subscribers from
  // here on.
  label.GetObject().DestroyImmediate();
  EXPECT_EQ(localization_->UpdateEvent.Subscribers().size(), subscribers - 1);
  localization_->ChangeLocale(std::string("ger"));  // reaches no destroyed text
}

TEST_F(LocalizationTextTest, ACroppedTextKeepsTwentyCharactersWhole) {
  localization_->ChangeLocale(std::string("rus"));
  FakeText& crop = MakeText<LocalizationCropText>("%long_name%");
  // 25 Cyrillic characters of two bytes each: 20 of them and "...", no character cut in two.
  EXPECT_EQ(crop.Text(), "Длинное название пло...");
  FakeText& shortText = MakeText<LocalizationCropText>("%ctrl_ok%");
  EXPECT_EQ(shortText.Text(), "Хорошо");
  FakeText& narrow = MakeText<LocalizationCropText>("%long_name%", 3);
  EXPECT_EQ(narrow.Text(), "Дли...");
}

TEST(LocalizationCrop, CountsCharactersNotBytes) {
  // The limit is inclusive: 20 characters pass unchanged, while 21 are cut to 20 with the dots
  // added on top, 23 in all.
  EXPECT_EQ(LocalizationCropText::Crop("exactly twenty chars", 20), "exactly twenty chars");
  EXPECT_EQ(LocalizationCropText::Crop("twenty-one characters", 20), "twenty-one character...");
  EXPECT_EQ(LocalizationCropText::Crop("ÄÖÜäöü", 5), "ÄÖÜäö...");
  EXPECT_EQ(LocalizationCropText::Crop("", 0), "");
}

}  // namespace
}  // namespace freerun::shell_testing
