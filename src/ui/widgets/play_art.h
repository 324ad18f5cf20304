#pragma once
// The pictures of the play screens and the level's display (content/UI, painted by
// content-src/art/play_art.py): the in-level buttons, the pause screen's switches, the tutorial's hand and
// swipe track, the hunter marker.

namespace freerun::ui::art {

inline constexpr const char* kPause = "UI/ui_pause";
inline constexpr const char* kReplay = "UI/ui_replay";
inline constexpr const char* kPlay = "UI/ui_play";
inline constexpr const char* kHome = "UI/ui_home";
inline constexpr const char* kBack = "UI/ui_back";
inline constexpr const char* kClose = "UI/ui_close";
inline constexpr const char* kMusic = "UI/ui_music";
inline constexpr const char* kSound = "UI/ui_sound";
inline constexpr const char* kCrossed = "UI/ui_crossed";
inline constexpr const char* kHand = "UI/ui_hand";
inline constexpr const char* kSwipeTrack = "UI/ui_swipe_track";
inline constexpr const char* kHunterMarker = "UI/ui_hunter_marker";
inline constexpr const char* kRoundButton = "UI/ui_round_button";

}  // namespace freerun::ui::art
