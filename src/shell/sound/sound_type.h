/*
 * Maps sound and music enumerators to clip names: ClipName casts a value to an index and reads the
 * array for its enum, so each array must list its names in the enum's numeric order. The result is
 * the bare name without its folder, a view of a string literal that stays valid for the whole run.
 * The lookup checks no range, so a number from outside the enum must not be cast and passed to it.
 */
#pragma once
// The sound effects and music tracks the game names in code. Each value's name is its clip's name: effects
// under "Sounds/", music under "Music/".

#include <array>
#include <string_view>

namespace freerun {

// The numbers are array positions, so they run from 0 without gaps or repeats. Inserting a value
// in the middle means renumbering those after it and putting its name at the same place in
// kSoundTypeNames.
enum class SoundType {
  birds1 = 0,
  birds2 = 1,
  birds3 = 2,
  body_wall_edge = 3,
  bodyfall1 = 4,
  bodyfall2 = 5,
  bonus_pickup = 6,
  cash_register = 7,
  coil = 8,
  crack_body = 9,
  crack_bones = 10,
  cs_technopar_footslide = 11,
  cs_tehnopark_crash = 12,
  cs_tehnopark_wind = 13,
  door_close = 14,
  drop_chair1 = 15,
  enemy_charge = 16,
  enemy_discharge = 17,
  flying_body = 18,
  glass_break = 19,
  glass_item_drop1 = 20,
  glass_item_drop2 = 21,
  glass_item_drop3 = 22,
  hands1 = 23,
  hands2 = 24,
  hands_edge = 25,
  hit_body = 26,
  hit_chair1 = 27,
  hit_head = 28,
  hit_legs = 29,
  landing_foot = 30,
  landing_hard = 31,
  landing_light = 32,
  landing_light1 = 33,
  landing_light2 = 34,
  landing_light3 = 35,
  lift_cover = 36,
  m_breath_calm = 37,
  m_hit1 = 38,
  m_hit2 = 39,
  m_jump1 = 40,
  m_jump2 = 41,
  m_jump3 = 42,
  m_jump4 = 43,
  papers1 = 44,
  papers2 = 45,
  roll1 = 46,
  roll2 = 47,
  roll3 = 48,
  rotation1 = 49,
  rotation2 = 50,
  shoot = 51,
  slide_long = 52,
  slide_short = 53,
  slide_slope = 54,
  step1 = 55,
  step2 = 56,
  step3 = 57,
  step4 = 58,
  sweep1 = 59,
  sweep2 = 60,
  sweep3 = 61,
  sweep4 = 62,
  trick_activate = 63,
  truckDTcs02 = 64,
  ui_button_big_release = 65,
  ui_button_big_toggle = 66,
  ui_button_round_toggle = 67,
  ui_button_square_toggle = 68,
  ui_click = 69,
  ui_window_options = 70,
  ui_window_profile = 71,
  ui_window_shop = 72,
  wall_feet = 73,
  wall_feet_slide = 74,
};

// Indexes its own array: 1 is music_dinamic here but birds2 in SoundType.
enum class MusicType { menu = 0, music_dinamic = 1, music_pk = 2 };

// The size is written out and must grow with the enum: too few names would leave empty views at
// the end, too many do not compile. For example, shoot is 51, and entry 51, counted from 0, is
// "shoot".
inline constexpr std::array<std::string_view, 75> kSoundTypeNames = {
    "birds1", "birds2", "birds3", "body_wall_edge", "bodyfall1", "bodyfall2", "bonus_pickup", "cash_register",
    "coil", "crack_body", "crack_bones", "cs_technopar_footslide", "cs_tehnopark_crash", "cs_tehnopark_wind",
    "door_close", "drop_chair1", "enemy_charge", "enemy_discharge", "flying_body", "glass_break",
    "glass_item_drop1", "glass_item_drop2", "glass_item_drop3", "hands1", "hands2", "hands_edge", "hit_body",
    "hit_chair1", "hit_head", "hit_legs", "landing_foot", "landing_hard", "landing_light", "landing_light1",
    "landing_light2", "landing_light3", "lift_cover", "m_breath_calm", "m_hit1", "m_hit2", "m_jump1", "m_jump2",
    "m_jump3", "m_jump4", "papers1", "papers2", "roll1", "roll2", "roll3", "rotation1", "rotation2", "shoot",
    "slide_long", "slide_short", "slide_slope", "step1", "step2", "step3", "step4", "sweep1", "sweep2", "sweep3",
    "sweep4", "trick_activate", "truckDTcs02", "ui_button_big_release", "ui_button_big_toggle",
    "ui_button_round_toggle", "ui_button_square_toggle", "ui_click", "ui_window_options", "ui_window_profile",
    "ui_window_shop", "wall_feet", "wall_feet_slide",
};

inline constexpr std::array<std::string_view, 3> kMusicTypeNames = {"menu", "music_dinamic", "music_pk"};

// The clip name of a type.
constexpr std::string_view ClipName(SoundType type) { return kSoundTypeNames[static_cast<std::size_t>(type)]; }
constexpr std::string_view ClipName(MusicType type) { return kMusicTypeNames[static_cast<std::size_t>(type)]; }

}  // namespace freerun
