/*
 * Connects the options widgets to the stored Options and to the localization, and builds the view
 * template they live in. MakeOptionsScreenView creates the widgets and fills the view's pointers,
 * Init then binds the handlers, and PreShow loads the stored volumes into the sliders. Each
 * handler fetches the Options anew through StoredOptions and does without them when there is no
 * save. Values flow from the sliders into the Options through the change handlers, and back to the
 * sliders only by SetValueWithoutNotify, so the two directions do not set each other off.
 */
#include "ui/screens/options_screen.h"

#include "engine/log.h"
#include "shell/localization/localization_manager.h"
#include "shell/save/user_data_manager.h"
#include "shell/startup/platform_services.h"
#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/framework/screen_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/popups/alert_popup.h"
#include "ui/popups/dialog_layout.h"
#include "ui/popups/popup_sounds.h"
#include "ui/screens/basic_screens.h"
#include "ui/screens/lobby_screen.h"
#include "ui/screens/menu_layout.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

namespace {

// Null until the UserDataManager is set up, so callers test the result before using it.
Options* StoredOptions() { return UserDataManager::IsInited() ? &UserDataManager::Instance()->Options() : nullptr; }

// Gives an empty text, not the key, when there is no localization yet or the key has no
// translation.
std::string Translate(std::string_view key) {
  if (!LocalizationManager::IsInited()) return {};
  return LocalizationManager::Instance()->GetTranslation(key).value_or("");
}

}  // namespace

// Uses the widget pointers without testing them, so the template must have filled them all before
// this runs. The handlers hold `this` and must not outlive the view.
void OptionsScreenView::Init(OptionsScreen& screen) {
  screen_ = &screen;
  LanguageButtonText->text = Translate("options_lang_but");
  GDPRButtonText->text = Translate("button_withdraw_consent");
  BackToLobbyButton->onClick += [this] { OnBackToLobby(); };
  LanguageButton->onClick += [this] { OnLanguage(); };
  MusicButton->onClick += [this] { OnMusicButton(); };
  SoundButton->onClick += [this] { OnSoundButton(); };
  MusicSlider->onValueChanged += [this](float value) { OnMusicSlider(value); };
  SoundSlider->onValueChanged += [this](float value) { OnSoundSlider(value); };
  BuyCoinsButton->onClick += [this] {
    screen_->screenManager.Show<BuyCoinsScreen>(true, true);
    PlayClick();
  };
  GDPRButton->onClick += [this] {
    ShowGDPR([](bool withdraw) {
      // The save comes before the quit, since the changed consent would otherwise be left in
      // memory only. A refusal, or a missing save, changes nothing and the game goes on.
      Options* options = StoredOptions();
      if (!withdraw || !options) return;
      options->GDPR = false;
      options->SaveData();
      Utils::QuitGame();
    });
  };
}

void OptionsScreenView::PreShow(const CommonPayloadData&) {
  if (const Options* options = StoredOptions()) {
    // A notifying set would run OnMusicSlider, which would record the level merely being shown as
    // the one last set by the player.
    MusicSlider->SetValueWithoutNotify(options->MusicLevel);
    SoundSlider->SetValueWithoutNotify(options->SoundLevel);
  }
}

// Goes through the button's click, so the back key saves and plays the sound exactly as a press
// does.
void OptionsScreenView::Back() { BackToLobbyButton->Click(); }

void OptionsScreenView::OnBackToLobby() {
  if (Options* options = StoredOptions()) options->SaveData();
  screen_->screenManager.Show<LobbyScreen>(true, false);
  PlayClick();
}

// The locale is changed first, because Translate reads from the current one: the button text has
// to be fetched again after the change. Without a localization the press does nothing, not even
// the click sound.
void OptionsScreenView::OnLanguage() {
  LocalizationManager* localization = LocalizationManager::IsInited() ? LocalizationManager::Instance() : nullptr;
  if (!localization) return;
  const std::string next = localization->GetNextLocale();
  engine::Log::Info("Language: " + next);
  localization->ChangeLocale(next);
  LanguageButtonText->text = Translate("options_lang_but");
  // The index is read back from the localization after the change, not worked out from `next`, so
  // what is saved is the locale really in force.
  if (Options* options = StoredOptions(); options && localization->CurrentLocale()) {
    options->Locale = localization->CurrentLocale()->index;
    options->SaveData();
  }
  PlayClick();
}

// The toggle decides the new level, and the slider then only follows it. Set silently, it does not
// touch LastUsedSetMusicValue.
void OptionsScreenView::OnMusicButton() {
  Options* options = StoredOptions();
  if (!options) return;
  options->ToggleMusic();
  MusicSlider->SetValueWithoutNotify(options->MusicLevel);
}

void OptionsScreenView::OnSoundButton() {
  Options* options = StoredOptions();
  if (!options) return;
  options->ToggleSound();
  SoundSlider->SetValueWithoutNotify(options->SoundLevel);
}

// Runs only for changes made on the slider itself. A move to 0.4 puts 0.4 in both fields, so the
// chosen volume stays on record separately from the current level.
void OptionsScreenView::OnMusicSlider(float value) {
  Options* options = StoredOptions();
  if (!options) return;
  options->MusicLevel = value;
  options->LastUsedSetMusicValue = value;
  options->Update();
}

void OptionsScreenView::OnSoundSlider(float value) {
  Options* options = StoredOptions();
  if (!options) return;
  options->SoundLevel = value;
  options->LastUsedSetSoundValue = value;
  options->Update();
}

void OptionsScreenView::ShowGDPR(const Callback<bool>& onResult) {
  ScreenManager& manager = screen_->screenManager;
  // The answer comes after this method has returned, so the lambda keeps its own copy of
  // `onResult`, but it holds the manager by reference. A true answer means withdraw. The popup is
  // closed last, whether or not there is a callback.
  manager.Popup<AlertPopup, AlertPayloadData>({Translate("terms_of_use_title"), Translate("terms_of_use_reject"),
                                               Translate("withdraw"), Translate("ctrl_caps_back"),
                                               [onResult, &manager](bool answer) {
                                                 if (onResult) onResult(answer);
                                                 manager.ClosePopup();
                                               }});
}

// --- The template -----------------------------------------------------------------------------------------

namespace {

// A volume row: the switch button with its icon, then the slider over the row's width with its fill and knob.
uikit::Slider& VolumeRow(engine::Object& panel, const char* name, const char* icon, const std::string& key, float y,
                         uikit::Button** button) {
  *button = &menu::IconButton(panel, std::string(name) + "Button", icon, {0, 0}, 84, false, {84, y});
  // Along the row the button covers 42 to 126, the caption 146 to 326 and the slider 366 to 686,
  // all inside the 760 units of the panel. A longer caption would need the slider moved.
  uikit::Label& caption = layout::Caption(panel, std::string(name) + "Caption", {0, 0}, {180, 40}, 26, {236, y});
  caption.align = engine::TextAlign::Left;
  layout::Translated(caption, key);
  engine::Object& track = layout::Widget(panel, std::string(name) + "Slider", {0, 0}, {320, 44}, {526, y});
  track.AddComponent<uikit::Image>().color = {0.08f, 0.06f, 0.14f, 0.9f};
  uikit::Slider& slider = track.AddComponent<uikit::Slider>();
  engine::Object& fill = MakeWidget(track, "Fill");
  fill.AddComponent<uikit::Image>().color = art::kWarm;
  // The fill has to exist before the slider can be given its rectangle. The knob hangs on the fill
  // and takes no touches, so a drag begun on it reaches the track.
  slider.fillRect = fill.GetComponent<uikit::RectTransform>();
  // The knob rides the fill's right edge.
  menu::Icon(fill, "Knob", menu::kIconKnob, {1, 0.5f}, 56);
  return slider;
}

}  // namespace

engine::Object& MakeOptionsScreenView(engine::Object& parent) {
  engine::Object& root = menu::ScreenRoot(parent, OptionsScreen::kViewPath);
  OptionsScreenView& view = root.AddComponent<OptionsScreenView>();
  menu::Heading(root, "options_title");
  view.BackToLobbyButton = &menu::BackButton(root);
  menu::WalletBar(root, &view.BuyCoinsButton);

  // The rows sit at heights 80, 190 and 300; the consent button hangs 70 above the bottom edge,
  // which is 430 in the same measure.
  engine::Object& panel = layout::Panel(root, {760, 500}, {0, 50});
  // This label gets no Translated component: its text is written by Init and again by OnLanguage,
  // which is why the view keeps the pointer.
  view.LanguageButton = &layout::LabelledButton(panel, "LanguageButton", {0, 0}, {300, 84}, true,
                                                &view.LanguageButtonText, {236, 80});
  menu::Icon(panel, "LanguageIcon", menu::kIconLanguage, {0, 0}, 64, {46, 80});
  view.MusicSlider = &VolumeRow(panel, "Music", menu::kIconMusic, "options_music", 190, &view.MusicButton);
  view.SoundSlider = &VolumeRow(panel, "Sound", menu::kIconSound, "options_sound", 300, &view.SoundButton);
  view.GDPRButton = &layout::LabelledButton(panel, "GDPRButton", {0.5f, 1}, {420, 76}, false, &view.GDPRButtonText,
                                            {0, -70});
  return root;
}

}  // namespace freerun::ui
