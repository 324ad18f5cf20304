/*
 * Plays the game without a display, on a clock moved by hand, and saves pictures at chosen
 * moments. The command line is parsed first, and its seconds become frame numbers, the unit the
 * main loop matches taps, back presses and pictures against. Folders, renderer and language are
 * then settled before the game is built, since each can end the run with a message. In the loop,
 * input is queued, time is advanced and the draw switch is set before the game's frame runs;
 * pictures are saved after it.
 */
#include "play_shot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "app/game.h"
#include "app/level_drawing.h"
#include "app/level_session.h"
#include "app/player_game.h"
#include "engine/headless/headless_devices.h"
#include "engine/log.h"
#include "engine/sdl/sdl_image_codec.h"
#include "engine/sdl/sdl_offscreen_renderer.h"
#include "shell/localization/localization_manager.h"
#include "shell/save/data_folder.h"

namespace freerun {

namespace {

constexpr std::string_view kUsage =
    "usage: freerun-playshot [--content DIR] [--data DIR] [--lang CODE] [--taps \"SECONDS:X,Y;...\"] "
    "[--back SECONDS,...] --at SECONDS[,SECONDS...] --out DIR";
// One size serves the offscreen target, the device viewport and the limits of tap coordinates, so
// taps need no scaling. The help and error texts spell these numbers out and must change with it.
constexpr engine::ViewportSize kSize{1280, 720};
constexpr int kFramesPerSecond = 60;
// The latest moment a command line may name: the level programs' step limit (an hour of play).
constexpr float kMaxSeconds = static_cast<float>(SimulationOptions::kMaxSteps) / kFramesPerSecond;

struct Tap {
  int frame = 0;
  float x = 0;
  float y = 0;
};

// The name is the moment as typed, so "1.50" is frame 90 but is saved as play-1.50.png.
struct Shot {
  int frame = 0;
  std::string name;
};

// Empty data and lang mean the option was not given; empty shots or out make Parse fail.
struct PlayShotOptions {
  std::filesystem::path content = "content";
  std::filesystem::path data;
  std::string lang;
  std::vector<Tap> taps;
  std::vector<int> backs;
  std::vector<Shot> shots;
  std::filesystem::path out;
};

// A number from 0 to `most`.
std::optional<float> Number(std::string_view text, float most) {
  float value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end pointer must reach the end of the text, so "2s" is refused although 2 parses. The
  // finite test is needed because from_chars accepts "nan", which would pass both range
  // comparisons.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0 ||
      value > most) {
    return std::nullopt;
  }
  return value;
}

// Rounds to the nearest frame: 0.51 seconds is 30.6 frames and becomes 31. Moments closer than a
// frame can share one, as 1.0 and 1.005 do at 60.
int FrameAt(float seconds) { return static_cast<int>(std::lround(seconds * kFramesPerSecond)); }

// Keeps empty parts, so "1,,2" gives three and empty text gives one; Number then refuses the empty
// ones. The parts are views into the text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    // Without the clamp, a separator not found would give npos, and adding 1 would wrap start back
    // to 0 and loop forever.
    const std::size_t end = std::min(text.find(separator, start), text.size());
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// "1.5:640,360;2:10,20" gives taps at frames 90 and 120. A trailing semicolon fails, as its empty
// entry has no colon. Entries before a bad one stay in the list, which Parse discards with the
// rest of its options.
bool ParseTaps(std::string_view text, std::vector<Tap>& taps) {
  for (std::string_view entry : Split(text, ';')) {
    const std::size_t colon = entry.find(':');
    const std::vector<std::string_view> xy = Split(colon == std::string_view::npos ? "" : entry.substr(colon + 1), ',');
    const std::optional<float> at = Number(entry.substr(0, colon), kMaxSeconds);
    const std::optional<float> x = xy.size() == 2 ? Number(xy[0], static_cast<float>(kSize.width)) : std::nullopt;
    const std::optional<float> y = xy.size() == 2 ? Number(xy[1], static_cast<float>(kSize.height)) : std::nullopt;
    if (colon == std::string_view::npos || !at || !x || !y) return false;
    taps.push_back({FrameAt(*at), *x, *y});
  }
  return true;
}

std::optional<PlayShotOptions> Parse(std::span<const std::string> args, std::string& error) {
  PlayShotOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    static const std::vector<std::string> kKnown{"--content", "--data", "--lang", "--taps", "--back", "--at", "--out"};
    if (std::find(kKnown.begin(), kKnown.end(), name) == kKnown.end()) {
      error = "unknown argument \"" + name + "\"";
      return std::nullopt;
    }
    if (i + 1 >= args.size()) {
      error = name + " needs a value";
      return std::nullopt;
    }
    // The next argument is taken as the value whatever it looks like. A repeated option replaces a
    // single value but adds to taps, backs and shots.
    const std::string& value = args[++i];
    if (name == "--content") options.content = value;
    if (name == "--data") options.data = value;
    if (name == "--lang") options.lang = value;
    if (name == "--out") options.out = value;
    if (name == "--taps" && !ParseTaps(value, options.taps)) {
      error = "bad --taps \"" + value + "\": expected SECONDS:X,Y;... with seconds up to 3600 and X,Y on the 1280x720 "
              "canvas";
      return std::nullopt;
    }
    if (name == "--back" || name == "--at") {
      for (std::string_view part : Split(value, ',')) {
        const std::optional<float> at = Number(part, kMaxSeconds);
        if (!at) {
          error = "bad " + name + " \"" + value + "\": expected seconds from 0 to 3600, comma-separated";
          return std::nullopt;
        }
        if (name == "--back") options.backs.push_back(FrameAt(*at));
        if (name == "--at") options.shots.push_back({FrameAt(*at), std::string(part)});
      }
    }
  }
  // Checked after the loop so that options may come in any order. PlayShotMain relies on at least
  // one shot when it dereferences the largest element.
  if (options.shots.empty() || options.out.empty()) {
    error = "--at and --out are required";
    return std::nullopt;
  }
  return options;
}

// The device language tag that makes the game choose the listed language `code`; false, with `error` naming
// the listed codes, for a code the content does not list or no device language gives.
bool DeviceLanguage(const std::filesystem::path& content, const std::string& code, std::string& tag,
                    std::string& error) {
  const ContentRootScope root(content);
  const LocalizationManager* localization = LocalizationManager::Init();
  if (!localization) {
    error = "the content has no language list";
    return false;
  }
  const auto& locales = localization->Locales();
  const bool listed =
      std::any_of(locales.begin(), locales.end(), [&](const LanguageData& language) { return language.index == code; });
  // An empty tag stands for both failures, a code that is not listed and a listed one without a
  // device language.
  tag = listed ? LocalizationManager::SystemTag(code) : std::string();
  if (tag.empty()) {
    error = "unknown --lang \"" + code + "\": the content's languages are " + localization->ListedCodes();
  }
  // Comes after the last use of the locales and of the listed codes, which are read through the
  // pointer Init returned.
  LocalizationManager::Clear();
  return !tag.empty();
}

}  // namespace

// Returns 0 on success, 2 for a bad argument, folder or language, and 1 when the renderer, a
// picture or the game session fails.
int PlayShotMain(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  // Looked for before parsing, so help works without the required options.
  if (std::find(args.begin(), args.end(), "--help") != args.end()) {
    out << kUsage << "\n\n"
        << "Starts the game as a player does, headless, at exactly 60 frames a second; taps the canvas (1280x720\n"
           "units) and presses the back key at the seconds given, and writes DIR/play-<seconds>.png at each --at\n"
           "moment, drawn by the game's own drawing offscreen. No display or network is needed: the house ad's\n"
           "host is not reached. --lang CODE starts it on a device whose language the game turns into CODE, a\n"
           "code of the content's language list (eng, ger, rus; as the options' language button chooses).\n"
           "Every moment is at most 3600 seconds (an hour of play), every tap on the canvas.\n";
    return 0;
  }
  std::string error;
  const std::optional<PlayShotOptions> options = Parse(args, error);
  if (!options) {
    err << "freerun-playshot: " << error << "\n" << kUsage << "\n";
    return 2;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(options->content, ec)) {
    err << "freerun-playshot: content folder \"" << options->content.string() << "\" does not exist\n";
    return 2;
  }
  if (!options->data.empty() && !MakeDataFolder(options->data, error)) {
    err << "freerun-playshot: " << error << "\n";
    return 2;
  }
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  std::unique_ptr<engine::SdlOffscreenRenderer> target = engine::SdlOffscreenRenderer::Create(kSize, error);
  if (!target) {
    err << "freerun-playshot: " << error << "\n";
    return 1;
  }
  // --lang is a code of the content's language list, as the game's options choose it; the device is given a
  // language tag the game turns into that code.
  std::string deviceLanguage;
  if (!options->lang.empty() && !DeviceLanguage(options->content, options->lang, deviceLanguage, error)) {
    err << "freerun-playshot: " << error << "\n";
    return 2;
  }
  engine::HeadlessDevices headless = engine::MakeHeadlessDevices(options->data);
  if (!deviceLanguage.empty()) headless.locale->SetPreferredLanguages({deviceLanguage});
  const engine::SdlImageCodec images;
  PlayerDevices devices = HeadlessPlayerDevices(headless, &images);
  devices.viewport = kSize;

  auto clock = std::make_unique<engine::ManualClock>();
  // The reference is taken before ownership moves into the game; the clock object stays where it
  // is, so the loop can still advance it while the game lives.
  engine::ManualClock& time = *clock;
  int result = 0;
  {
    PlayerGame game(devices, options->content, std::move(clock));
    LevelDrawing drawing(*target, options->content);
    // Only the frames asked for are drawn, as the game's window draws them.
    bool shotFrame = false;
    // The flag is captured by reference, so the loop decides for each frame whether drawing
    // happens, while the game itself runs every frame.
    game.draw = [&] {
      if (shotFrame) DrawPlayerFrame(drawing, game);
    };
    // Shots may be listed in any order: with "5,2" the run lasts to frame 300. Taps and back
    // presses after the last shot are not played.
    const int last = std::max_element(options->shots.begin(), options->shots.end(),
                                      [](const Shot& a, const Shot& b) { return a.frame < b.frame; })
                         ->frame;
    std::filesystem::create_directories(options->out, ec);
    // Counting starts at 1 because time advances before the frame runs: after frame 90 the clock
    // has moved 1.5 seconds.
    for (int frame = 1; frame <= last && !game.QuitRequested(); ++frame) {
      for (const Tap& tap : options->taps) {
        if (tap.frame != frame) continue;
        // Press and release are queued together, so a tap begins and ends before the same
        // RunFrame.
        headless.input->Push(engine::InputEvent::Pointer(engine::InputEventType::PointerDown, 0, tap.x, tap.y));
        headless.input->Push(engine::InputEvent::Pointer(engine::InputEventType::PointerUp, 0, tap.x, tap.y));
      }
      // Back moments that round to the same frame give one key press, whereas taps on one frame
      // are each sent.
      if (std::count(options->backs.begin(), options->backs.end(), frame) > 0) {
        headless.input->PushKey(engine::KeyCode::Escape);
      }
      // Clock and devices move by the same fixed step, so the run does not depend on how fast the
      // machine is.
      time.Advance(1.0 / kFramesPerSecond);
      headless.Update(1.0 / kFramesPerSecond);
      shotFrame = std::any_of(options->shots.begin(), options->shots.end(),
                              [frame](const Shot& shot) { return shot.frame == frame; });
      game.RunFrame();
      // Shots sharing a frame, such as "2,2.0", each get their own file from the same picture.
      for (const Shot& shot : options->shots) {
        if (shot.frame != frame) continue;
        const std::filesystem::path file = options->out / ("play-" + shot.name + ".png");
        if (!target->SavePng(file, error)) {
          err << "freerun-playshot: " << error << "\n";
          // A failed picture does not stop the run; later ones are still tried, and the result
          // stays 1.
          result = 1;
        } else {
          out << file.string() << "\n";
        }
      }
    }
    // As the game does: pictures of a start-up that stopped, or of a session whose progress was not kept, are
    // no session's.
    if (const std::optional<std::string>& failure = game.StartFailure()) {
      err << "freerun-playshot: the game could not start: " << *failure << "\n";
      result = 1;
    } else if (const std::optional<std::string> notKept = game.ProgressNotKept()) {
      err << "freerun-playshot: the progress of this session was not kept: " << *notKept << "\n";
      result = 1;
    }
  }
  return result;
}

}  // namespace freerun
