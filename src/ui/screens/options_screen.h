#pragma once
// The options: the language (the next listed one at each press), music and sound switches with their volume
// sliders, the coin page and the withdrawal of consent. Every change is written through the save at once,
// and once more when the screen is left by its back button. The sliders show the stored volumes each time
// the screen is shown and after each switch, without feeding back into the options; they never switch
// music or sound on or off, only the two buttons do.

#include "engine/object.h"
#include "ui/framework/screen.h"

namespace freerun::uikit {
class Button;
class Label;
class Slider;
}  // namespace freerun::uikit

namespace freerun::ui {

class OptionsScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "OptionsScreenView";
  using Screen::Screen;

  // Without actions: the view binds its own handlers.
  Button BackToLobbyButton;
  Button LanguageButton;
};

class OptionsScreenView : public ScreenViewWithCommonPayload<OptionsScreen> {
 public:
  void Init(OptionsScreen& screen) override;
  void PreShow(const CommonPayloadData& payload) override;
  // As the back button.
  void Back() override;

  uikit::Button* BackToLobbyButton = nullptr;
  uikit::Button* LanguageButton = nullptr;
  uikit::Label* LanguageButtonText = nullptr;
  uikit::Button* MusicButton = nullptr;
  uikit::Button* SoundButton = nullptr;
  uikit::Slider* MusicSlider = nullptr;
  uikit::Slider* SoundSlider = nullptr;
  uikit::Button* BuyCoinsButton = nullptr;
  uikit::Button* GDPRButton = nullptr;
  uikit::Label* GDPRButtonText = nullptr;

  // The withdrawal question; `onResult` hears the answer before the popup closes.
  void ShowGDPR(const Callback<bool>& onResult);

 private:
  void OnBackToLobby();
  void OnLanguage();
  void OnMusicButton();
  void OnSoundButton();
  void OnMusicSlider(float value);
  void OnSoundSlider(float value);

  OptionsScreen* screen_ = nullptr;
};

// The view template "OptionsScreenView".
engine::Object& MakeOptionsScreenView(engine::Object& parent);

}  // namespace freerun::ui
