/*
 * Turns a command line into pictures of a level at chosen steps. The arguments are split between
 * this tool and the simulation's own parser and checked as a whole before anything is made or
 * played. Then the output folder is created and the level is run forward on a hand-driven clock,
 * stopping at each step to write a picture, or to fill a tile of one contact sheet. Bad arguments
 * end with 2 and a failed run with 1, which also clears away new folders left empty.
 */
#include "shot.h"

#include <algorithm>
#include <system_error>

#include "app/game_options.h"
#include "app/level_drawing.h"
#include "app/level_session.h"
#include "engine/log.h"
#include "engine/sdl/sdl_offscreen_renderer.h"

namespace freerun {

namespace {

constexpr std::string_view kUsage =
    "usage: freerun-shot --content DIR --level FILE [--mode classic|hunter] [--seed N] [--keys \"STEP:KEY,...\"] "
    "[--steps N] --at STEPS --out DIR [--size WxH] [--sheet COLUMNS [--span UNITS] [--follow NAME]]";
// Bounds each side of a single picture and of the whole contact sheet.
constexpr int kMaxSide = 8192;
// A range of steps makes at most this many pictures or tiles.
constexpr std::uint32_t kMaxSteps = 1000;

// One entry of --at: a step, FROM-TO (every step) or FROM-TO/EVERY, appended to `steps`.
bool ParseStepEntry(std::string_view entry, std::vector<std::uint32_t>& steps) {
  const std::size_t dash = entry.find('-');
  if (dash == std::string_view::npos) {
    const std::optional<std::uint32_t> step = ParseWholeNumber(entry);
    if (step) steps.push_back(*step);
    return step.has_value();
  }
  // Searched from the dash on, so a slash counts only after a range.
  const std::size_t slash = entry.find('/', dash);
  const std::optional<std::uint32_t> from = ParseWholeNumber(entry.substr(0, dash));
  // In "40-60/3" the dash is at 2 and the slash at 5, giving 5 - 2 - 1 = 2 characters, "60".
  // Without a slash the length is huge and substr stops at the end of the text.
  const std::optional<std::uint32_t> to = ParseWholeNumber(entry.substr(dash + 1, slash - dash - 1));
  const std::optional<std::uint32_t> every =
      slash == std::string_view::npos ? std::optional<std::uint32_t>(1) : ParseWholeNumber(entry.substr(slash + 1));
  // The order matters: every is known to be at least 1 before the division, and to not below from
  // before the unsigned subtraction, which would wrap. A range holds (to - from) / every + 1
  // steps, so 0-999 passes with 1000 and 0-1000 is refused.
  if (!from || !to || !every || *every < 1 || *to < *from || (*to - *from) / *every >= kMaxSteps) return false;
  for (std::uint32_t step = *from; step <= *to; step += *every) {
    steps.push_back(step);
    // Leaves before the addition could pass the end, so a range close to the largest 32-bit number
    // cannot wrap round and run on. For 40-60/3 it stops at 58, as 60 - 58 is less than 3.
    if (*to - step < *every) break;
  }
  return true;
}

std::optional<std::vector<std::uint32_t>> ParseSteps(std::string_view text) {
  std::vector<std::uint32_t> steps;
  while (true) {
    const std::size_t comma = text.find(',');
    // The limit counts steps before repeats are dropped: "1-600,1-600" is refused although it
    // names only 600 different ones. Each accepted entry adds at least one step, so a successful
    // result is never empty.
    if (!ParseStepEntry(text.substr(0, comma), steps) || steps.size() > kMaxSteps) return std::nullopt;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  // Sorted first because unique drops only neighbouring repeats, and because the run can only go
  // forward from one step to the next.
  std::sort(steps.begin(), steps.end());
  steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
  return steps;
}

std::optional<engine::ViewportSize> ParseSize(std::string_view text) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const std::optional<std::uint32_t> w = ParseWholeNumber(text.substr(0, x));
  const std::optional<std::uint32_t> h = ParseWholeNumber(text.substr(x + 1));
  // The upper bound is checked before the casts, so both sides fit an int.
  if (!w || !h || *w < 1 || *h < 1 || *w > kMaxSide || *h > kMaxSide) return std::nullopt;
  return engine::ViewportSize{static_cast<int>(*w), static_cast<int>(*h)};
}

std::string Stem(const std::string& level) {
  return std::filesystem::path(level).stem().string();
}

// The folders of `folder`'s path that do not exist yet, innermost first: what making it makes.
std::vector<std::filesystem::path> MissingFolders(std::filesystem::path folder) {
  if (!folder.has_filename()) folder = folder.parent_path();  // "out/" is "out"
  std::vector<std::filesystem::path> missing;
  std::error_code ec;
  for (; !folder.empty(); folder = folder.parent_path()) {
    // A folder it cannot look at is taken as there: only what it made is ever removed.
    if (std::filesystem::exists(folder, ec) || ec) break;
    // For "out/a/b" where only "out" exists, this collects "out/a/b" and then "out/a".
    missing.push_back(folder);
    // A root folder is its own parent; without this the loop would not end there.
    if (folder == folder.parent_path()) break;
  }
  return missing;
}

// Removes the folders, innermost first, as long as each is empty.
void RemoveEmpty(const std::vector<std::filesystem::path>& folders) {
  for (const std::filesystem::path& folder : folders) {
    std::error_code ec;
    // Stops at the first folder that is not empty or cannot be removed: the ones after it contain
    // it, so they are not empty either.
    if (!std::filesystem::is_empty(folder, ec) || ec || !std::filesystem::remove(folder, ec)) return;
  }
}

// Plays the level and writes its pictures into the existing folder options.out.
int Shoot(const ShotOptions& options, std::ostream& out, std::ostream& err) {
  std::string error;
  auto clock = std::make_unique<engine::ManualClock>();
  // Taken before the clock is moved into the session: the move hands over ownership but leaves the
  // object in place, so stepTo can still advance it.
  engine::ManualClock& time = *clock;
  std::unique_ptr<LevelSession> session = LevelSession::Start(options.play, std::move(clock), nullptr, error);
  if (!session) {
    err << "freerun-shot: " << error << "\n";
    return 1;
  }
  // Brings the session up to a step and never back; a step already reached returns at once. The
  // clock advances by one fixed step before each frame, so the frame finds exactly that much time
  // to play.
  const auto stepTo = [&](std::uint32_t step) {
    while (session->Steps() < step) {
      time.Advance(engine::GameTime::kFixedDeltaTime);
      session->RunFrame();
    }
  };
  const std::string stem = Stem(options.play.level);
  // The sheet makes its own target, so this branch returns before the one for single pictures is
  // created.
  if (options.sheet) {
    const std::filesystem::path file = options.out / (stem + "-sheet.png");
    if (!WriteContactSheet(*session, options.play.content, *options.sheet, stepTo, options.at, file, error)) {
      err << "freerun-shot: " << error << "\n";
      return 1;
    }
    out << file.string() << "\n";
    return 0;
  }
  // One target and one drawing serve all the steps; each picture is saved before the next step is
  // drawn over it.
  std::unique_ptr<engine::SdlOffscreenRenderer> target = engine::SdlOffscreenRenderer::Create(options.size, error);
  if (!target) {
    err << "freerun-shot: " << error << "\n";
    return 1;
  }
  LevelDrawing drawing(*target, options.play.content);
  for (const std::uint32_t step : options.at) {
    stepTo(step);
    drawing.DrawFrame(*session);
    const std::filesystem::path file = options.out / (stem + "-" + std::to_string(step) + ".png");
    // A failed save ends the run, but pictures already written stay, and so does their folder. A
    // file's name is printed only once it is written.
    if (!target->SavePng(file, error)) {
      err << "freerun-shot: " << error << "\n";
      return 1;
    }
    out << file.string() << "\n";
  }
  return 0;
}

}  // namespace

// Takes out the options that belong to this tool, each with its value, and passes every other word
// on unchanged, in order, to the simulation's parser. Rules that tie options together are checked
// after the loop, so the options may come in any order.
std::optional<ShotOptions> ParseShotArguments(std::span<const std::string> args, std::string& error) {
  ShotOptions options;
  std::vector<std::string> play;
  bool hasAt = false;
  bool hasSteps = false;
  bool hasSize = false;
  bool hasSheet = false;
  bool hasSheetOnly = false;
  ContactSheetOptions sheet;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name == "--data") {
      error = "--data is not taken: the level plays without a save";
      return std::nullopt;
    }
    if (name != "--at" && name != "--out" && name != "--size" && name != "--sheet" && name != "--span" &&
        name != "--follow") {
      // Remembered only for the wording of the error when --at goes past the limit.
      hasSteps = hasSteps || name == "--steps";
      play.push_back(name);
      continue;
    }
    if (i + 1 >= args.size()) {
      error = name + " needs a value\n" + std::string(kUsage);
      return std::nullopt;
    }
    // The next word is taken as the value whatever it looks like, even if it is the name of
    // another option.
    const std::string& value = args[++i];
    if (name == "--at") {
      std::optional<std::vector<std::uint32_t>> steps = ParseSteps(value);
      if (!steps) {
        error = "bad --at \"" + value + "\": expected steps and ranges FROM-TO[/EVERY] separated by commas, at most " +
                std::to_string(kMaxSteps) + " steps";
        return std::nullopt;
      }
      options.at = std::move(*steps);
      hasAt = true;
    } else if (name == "--out") {
      options.out = value;
    } else if (name == "--size") {
      std::optional<engine::ViewportSize> size = ParseSize(value);
      if (!size) {
        error = "bad --size \"" + value + "\": expected WxH, each from 1 to " + std::to_string(kMaxSide);
        return std::nullopt;
      }
      options.size = *size;
      hasSize = true;
    } else if (name == "--sheet") {
      const std::optional<std::uint32_t> columns = ParseWholeNumber(value);
      if (!columns || *columns < 1 || *columns > 64) {
        error = "bad --sheet \"" + value + "\": expected the tiles of a row, 1 to 64";
        return std::nullopt;
      }
      sheet.columns = static_cast<int>(*columns);
      hasSheet = true;
    } else if (name == "--span") {
      const std::optional<std::uint32_t> span = ParseWholeNumber(value);
      // The lower bound also keeps the sheet's zoom from dividing by zero.
      if (!span || *span < 10 || *span > 100000) {
        error = "bad --span \"" + value + "\": expected the level units a tile shows, 10 to 100000";
        return std::nullopt;
      }
      sheet.span = static_cast<float>(*span);
      hasSheetOnly = true;
    } else {
      sheet.follow = value;
      hasSheetOnly = true;
    }
  }
  std::optional<SimulationOptions> simulation = ParseSimulationArguments(play, error);
  if (!simulation) {
    // Keeps the first line of the simulation parser's message and puts this tool's usage after it.
    error = error.substr(0, error.find('\n')) + "\n" + std::string(kUsage);
    return std::nullopt;
  }
  options.play = std::move(*simulation);
  // Must come before the last step is read below: with --at given, the list holds at least one
  // step.
  if (!hasAt || options.out.empty()) {
    error = std::string(hasAt ? "--out" : "--at") + " is required\n" + std::string(kUsage);
    return std::nullopt;
  }
  // Without --steps the run's default limit bounds the steps drawn as well.
  if (options.at.back() > options.play.steps) {
    // With the default of 3600, --at 4000 is refused here, before any level is started.
    error = "--at " + std::to_string(options.at.back()) + " lies beyond --steps " + std::to_string(options.play.steps) +
            (hasSteps ? "" : " (the default)");
    return std::nullopt;
  }
  if (hasSheetOnly && !hasSheet) {
    error = "--span and --follow need --sheet\n" + std::string(kUsage);
    return std::nullopt;
  }
  if (hasSheet) {
    // Only a --size that was given replaces the tile size; otherwise the 1280 x 720 default for
    // single pictures would override the 240 x 240 tiles.
    if (hasSize) sheet.tile = options.size;
    // 1000 steps at 6 columns of 240-pixel tiles make 167 rows, 40080 pixels high, and are refused
    // before the level plays.
    const engine::ViewportSize whole = ContactSheetSize(sheet, options.at.size());
    if (whole.width > kMaxSide || whole.height > kMaxSide) {
      error = "the sheet would be " + std::to_string(whole.width) + "x" + std::to_string(whole.height) +
              " pixels, more than " + std::to_string(kMaxSide) + " a side: fewer steps, more columns or smaller tiles";
      return std::nullopt;
    }
    options.sheet = sheet;
  }
  return options;
}

int ShotMain(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  // Looked for anywhere in the arguments and before parsing, so help is shown even when the rest
  // is wrong.
  if (std::find(args.begin(), args.end(), "--help") != args.end()) {
    out << kUsage << "\n\n"
        << "Plays the level headless as freerun-sim does (the same content, mode, seed and keys give the same\n"
           "run) and writes DIR/<level stem>-<step>.png after each step of --at, drawn by the game's own drawing\n"
           "into an offscreen target of --size pixels (default 1280x720). No display is needed.\n"
           "--at takes steps and ranges: 40, 40-60 (every step), 40-60/3 (every third step), none past --steps\n"
           "(default 3600, at most 216000). Content missing a file the run needs is refused in one line naming it.\n\n"
           "--sheet COLUMNS draws the steps instead as one contact sheet, DIR/<level stem>-sheet.png: a tile per\n"
           "step, COLUMNS a row, each tile --size pixels (default 240x240) centred on the figure named by --follow\n"
           "(default: the player) and showing --span level units top to bottom (default 360, two figures' height),\n"
           "labelled with the step and the figure's move and key frame.\n";
    return 0;
  }
  std::string error;
  const std::optional<ShotOptions> options = ParseShotArguments(args, error);
  if (!options) {
    err << "freerun-shot: " << error << "\n";
    return 2;
  }
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  // The folder is made before the level plays, so that a run has somewhere to go; a run that fails takes
  // away what it made while nothing is in it.
  const std::vector<std::filesystem::path> made = MissingFolders(options->out);
  std::error_code ec;
  // The missing folders were listed before this call, as afterwards they can no longer be told
  // from those that were there already.
  std::filesystem::create_directories(options->out, ec);
  if (ec) {
    err << "freerun-shot: cannot make the folder \"" << options->out.string() << "\": " << ec.message() << "\n";
    RemoveEmpty(made);
    return 1;
  }
  const int code = Shoot(*options, out, err);
  // Only folders this run had to make are candidates, and one that holds a picture stays.
  if (code != 0) RemoveEmpty(made);
  return code;
}

}  // namespace freerun
