#pragma once
// The sounds the dialogs make, through the sound service (nothing, with the service's error, without it).

namespace freerun::ui {

// `ui_click`.
void PlayClick();
// The menu music, looping.
void PlayMenuMusic();

}  // namespace freerun::ui
