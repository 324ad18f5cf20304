#pragma once
// The text keys the interface asks for by name (dialogs, the store, the options, the in-level display).
// Content names the rest: "item_" + each store item, location and story, and the levels' hints and messages.
// contentcheck makes sure every language has a text for each.

#include <string_view>

namespace freerun {

inline constexpr std::string_view kInterfaceKeys[] = {
    "ctrl_ok", "ctrl_cancel", "ctrl_caps_back", "msg_quit_tit", "msg_quit", "options_lang_but",
    "ctrl_quit", "dialog_question_title", "dialog_question_text", "coming_soon_title", "coming_soon_text",
    "quit_story_title", "quit_story_text", "hunter_locked_title", "hunter_locked_text",
    "terms_of_use_title", "terms_of_use_text", "terms_of_use_read", "terms_of_use_reject", "withdraw",
    "button_withdraw_consent", "save_not_kept_title", "save_not_kept_folder", "save_not_kept_read",
    "save_not_kept_write", "save_set_aside_title", "save_set_aside",
    "save_older_set_aside_title", "save_older_set_aside", "save_older_set_aside_afresh",
    "tapjoy_get", "tapjoy_congrats", "store_getfree_video_text", "store_getfree_video_error_title",
    "store_getfree_video_error_text", "store_congrats_title", "store_congrats_text",
    "dialog_videopopup_title", "dialog_videopopup_text1", "dialog_videopopup_text2", "dialog_videopopup_text3",
    "store_equip_but", "store_unequip_but", "store_blaster_des",
    "track_locked_txt", "help_up_txt", "help_down_txt", "help_left_txt", "help_right_txt",
    "item_mode_story", "item_mode_hunter",
    "lobby_play", "options_title", "options_music", "options_sound", "stats_title", "stats_distance", "stats_jumps",
    "stats_slides", "stats_bonuses", "stats_coins", "stats_tricks", "stats_tracks", "stats_tracks_3stars",
    "stats_deaths", "stats_deaths_hunter", "stats_hunters_killed", "stats_glass", "credits_title", "credits_text",
    "select_mode_title", "select_location_title", "select_story_stories", "select_story_bonus", "ctrl_play",
    "ctrl_continue", "ctrl_buy", "ctrl_buy_coins", "ctrl_unlock", "not_enough_coins_title", "not_enough_coins_text",
    "buy_location_text", "unlock_stars_text",
    "pregame_tricks", "loading_text", "pause_title", "ctrl_resume", "ctrl_replay", "ctrl_quit_story",
    "result_best", "result_time", "result_points", "result_bonuses", "result_tricks", "result_stories_but",
    "result_replay_but", "result_next_but", "store_title", "store_tricks_title", "store_gear_title",
    "store_gadgets_title", "store_getfree_title", "store_video_but", "store_coins_text",
};

}  // namespace freerun
