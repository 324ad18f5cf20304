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
    "[--steps N] --at STEP[,STEP...] --out DIR [--size WxH]";
constexpr int kMaxSide = 8192;

std::optional<std::vector<std::uint32_t>> ParseSteps(std::string_view text) {
  std::vector<std::uint32_t> steps;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::optional<std::uint32_t> step = ParseWholeNumber(text.substr(0, comma));
    if (!step) return std::nullopt;
    steps.push_back(*step);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  std::sort(steps.begin(), steps.end());
  steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
  return steps;
}

std::optional<engine::ViewportSize> ParseSize(std::string_view text) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const std::optional<std::uint32_t> w = ParseWholeNumber(text.substr(0, x));
  const std::optional<std::uint32_t> h = ParseWholeNumber(text.substr(x + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > kMaxSide || *h > kMaxSide) return std::nullopt;
  return engine::ViewportSize{static_cast<int>(*w), static_cast<int>(*h)};
}

std::string Stem(const std::string& level) {
  return std::filesystem::path(level).stem().string();
}

}  // namespace

std::optional<ShotOptions> ParseShotArguments(std::span<const std::string> args, std::string& error) {
  ShotOptions options;
  std::vector<std::string> play;
  bool hasAt = false;
  bool hasSteps = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name != "--at" && name != "--out" && name != "--size") {
      hasSteps = hasSteps || name == "--steps";
      play.push_back(name);
      continue;
    }
    if (i + 1 >= args.size()) {
      error = name + " needs a value\n" + std::string(kUsage);
      return std::nullopt;
    }
    const std::string& value = args[++i];
    if (name == "--at") {
      std::optional<std::vector<std::uint32_t>> steps = ParseSteps(value);
      if (!steps) {
        error = "bad --at \"" + value + "\": expected STEP[,STEP...] with whole numbers of steps";
        return std::nullopt;
      }
      options.at = std::move(*steps);
      hasAt = true;
    } else if (name == "--out") {
      options.out = value;
    } else {
      std::optional<engine::ViewportSize> size = ParseSize(value);
      if (!size) {
        error = "bad --size \"" + value + "\": expected WxH, each from 1 to " + std::to_string(kMaxSide);
        return std::nullopt;
      }
      options.size = *size;
    }
  }
  std::optional<SimulationOptions> simulation = ParseSimulationArguments(play, error);
  if (!simulation) {
    error = error.substr(0, error.find('\n')) + "\n" + std::string(kUsage);
    return std::nullopt;
  }
  options.play = std::move(*simulation);
  if (!hasAt || options.out.empty()) {
    error = std::string(hasAt ? "--out" : "--at") + " is required\n" + std::string(kUsage);
    return std::nullopt;
  }
  if (hasSteps && options.at.back() > options.play.steps) {
    error = "--at " + std::to_string(options.at.back()) + " lies beyond --steps " + std::to_string(options.play.steps);
    return std::nullopt;
  }
  return options;
}

int ShotMain(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (std::find(args.begin(), args.end(), "--help") != args.end()) {
    out << kUsage << "\n\n"
        << "Plays the level headless as freerun-sim does (the same content, mode, seed and keys give the same\n"
           "run) and writes DIR/<level stem>-<step>.png after each step of --at, drawn by the game's own drawing\n"
           "into an offscreen target of --size pixels (default 1280x720). No display is needed.\n";
    return 0;
  }
  std::string error;
  const std::optional<ShotOptions> options = ParseShotArguments(args, error);
  if (!options) {
    err << "freerun-shot: " << error << "\n";
    return 2;
  }
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  std::error_code ec;
  std::filesystem::create_directories(options->out, ec);
  if (ec) {
    err << "freerun-shot: cannot make the folder \"" << options->out.string() << "\": " << ec.message() << "\n";
    return 1;
  }
  std::unique_ptr<engine::SdlOffscreenRenderer> target = engine::SdlOffscreenRenderer::Create(options->size, error);
  if (!target) {
    err << "freerun-shot: " << error << "\n";
    return 1;
  }
  auto clock = std::make_unique<engine::ManualClock>();
  engine::ManualClock& time = *clock;
  std::unique_ptr<LevelSession> session = LevelSession::Start(options->play, std::move(clock), nullptr, error);
  if (!session) {
    err << "freerun-shot: " << error << "\n";
    return 1;
  }
  LevelDrawing drawing(*target, options->play.content);
  const std::string stem = Stem(options->play.level);
  for (const std::uint32_t step : options->at) {
    while (session->Steps() < step) {
      time.Advance(engine::GameTime::kFixedDeltaTime);
      session->RunFrame();
    }
    drawing.DrawFrame(*session);
    const std::filesystem::path file = options->out / (stem + "-" + std::to_string(step) + ".png");
    if (!target->SavePng(file, error)) {
      err << "freerun-shot: " << error << "\n";
      return 1;
    }
    out << file.string() << "\n";
  }
  return 0;
}

}  // namespace freerun
