#pragma once
// The interface's pictures (content/UI, painted by content-src/art/ui_art.py) and its look: colours, the
// nine-slice border of panels and buttons, the font.

#include "engine/devices/renderer.h"

namespace freerun::ui::art {

inline constexpr const char* kPanel = "UI/ui_panel";
inline constexpr const char* kButton = "UI/ui_button";
inline constexpr const char* kButtonAlt = "UI/ui_button_alt";
inline constexpr const char* kCoin = "UI/ui_coin";
inline constexpr const char* kStar = "UI/ui_star";
inline constexpr const char* kStarEmpty = "UI/ui_star_empty";
inline constexpr const char* kLock = "UI/ui_lock";
inline constexpr const char* kCheck = "UI/ui_check";
inline constexpr const char* kSpinner = "UI/ui_spinner";
// The nine-slice frames' prefix of an atlas is its file name.
inline constexpr const char* kPanelFrames = "ui_panel";
inline constexpr const char* kButtonFrames = "ui_button";
inline constexpr const char* kButtonAltFrames = "ui_button_alt";
// Panels and buttons keep 24 reference units of their pictures' border unstretched.
inline constexpr float kSliceBorder = 24;

inline constexpr engine::Rgba kShade{0.04f, 0.03f, 0.08f, 0.72f};
inline constexpr engine::Rgba kCream{1.0f, 0.914f, 0.784f, 1};
inline constexpr engine::Rgba kTitle{1.0f, 0.77f, 0.42f, 1};
inline constexpr engine::Rgba kWarm{0.949f, 0.627f, 0.439f, 1};
inline constexpr engine::Rgba kInk{0.102f, 0.086f, 0.188f, 1};

}  // namespace freerun::ui::art
