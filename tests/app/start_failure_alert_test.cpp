// The alert of a start-up that stops, as the player sees it: a player's start on a folder that is no content pack
// shows it before anything opens (a level start only says its line), and the alert the window draws itself for
// a game that ends at a fixed step waits for a click or a key and answers once.

#include <gtest/gtest.h>

#include <sstream>

#include "app/game.h"
#include "app/window_alert.h"
#include "engine/headless/headless_alert.h"
#include "engine/headless/headless_renderer.h"
#include "../tools/tool_runner.h"

namespace freerun {
namespace {

using engine::InputEvent;
using engine::InputEventType;
using engine::KeyCode;

class NoContentPack : public tools_test::ScratchDir {
 protected:
  // The game's run on a folder with levels but no moves file; what it wrote to its error stream.
  int Run(std::vector<std::string> args, std::string& err) {
    std::filesystem::create_directories(dir_ / "pack" / "LevelXmls");
    args.insert(args.end(), {"--content", (dir_ / "pack").string(), "--data", (dir_ / "data").string()});
    std::string error;
    const std::optional<GameOptions> options = ParseGameArguments(args, error);
    EXPECT_TRUE(options) << error;
    std::ostringstream out;
    std::ostringstream errors;
    PlayerGameHooks hooks;
    hooks.alert = &alert_;
    const int code =
        options->playerStart ? RunPlayerGame(*options, out, errors, hooks) : RunGame(*options, out, errors);
    err = errors.str();
    return code;
  }
  std::string Line() const {
    return "freerun: content folder \"" + (dir_ / "pack").string() +
           "\" is no content pack: it has no Animations/moves.xml\n";
  }
  engine::HeadlessAlert alert_;
};

TEST_F(NoContentPack, APlayersStartShowsTheStartUpsAlertAndFails) {
  std::string err;
  EXPECT_EQ(Run({}, err), 1);
  EXPECT_EQ(err, Line());
  ASSERT_EQ(alert_.Shown().size(), 1u);
  EXPECT_EQ(alert_.Shown()[0].title, "freerun");
  EXPECT_EQ(alert_.Shown()[0].message,
            "Content folder \"" + (dir_ / "pack").string() +
                "\" is no content pack: it has no Animations/moves.xml. The game cannot start and will close.");
  EXPECT_EQ(alert_.Shown()[0].firstButton, "OK");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "data")) << "the data folder is made";
}

// A level maker's start says only the line; so does a start bounded in steps, which has no window to hold an
// alert (one that waits for a click would hold it past its step).
TEST_F(NoContentPack, ALevelStartAndAStartBoundedInStepsSayOnlyTheLine) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--level", "DOWNTOWN_STORY_01.xml"}, std::vector<std::string>{"--quit-after", "60"}}) {
    SCOPED_TRACE(args[0]);
    std::string err;
    EXPECT_EQ(Run(args, err), 1);
    EXPECT_EQ(err, Line());
    EXPECT_TRUE(alert_.Shown().empty());
  }
}

TEST(WindowAlert, WaitsForAClickOrAnAnsweringKeyAndAnswersOnce) {
  const struct {
    const char* name;
    InputEvent event;
  } answers[] = {{"a click", InputEvent::Pointer(InputEventType::PointerDown, 0, 5, 5)},
                 {"Enter", InputEvent::Key(InputEventType::KeyDown, KeyCode::Enter)},
                 {"Space", InputEvent::Key(InputEventType::KeyDown, KeyCode::Space)},
                 {"Escape", InputEvent::Key(InputEventType::KeyDown, KeyCode::Escape)}};
  const InputEvent others[] = {InputEvent::Pointer(InputEventType::PointerMove, 0, 5, 5),
                               InputEvent::Pointer(InputEventType::PointerUp, 0, 5, 5),
                               InputEvent::Key(InputEventType::KeyDown, KeyCode::Up),
                               InputEvent::Key(InputEventType::KeyUp, KeyCode::Enter)};
  for (const auto& [name, answer] : answers) {
    SCOPED_TRACE(name);
    WindowAlert alert;
    std::vector<engine::AlertAnswer> got;
    alert.Show({"freerun", "it stopped", "OK", {}}, [&](engine::AlertAnswer a) { got.push_back(a); });
    alert.Process(others);
    EXPECT_TRUE(alert.IsOpen());
    EXPECT_TRUE(got.empty());
    const InputEvent twice[] = {answer, answer};
    alert.Process(twice);
    EXPECT_FALSE(alert.IsOpen());
    EXPECT_EQ(got, std::vector<engine::AlertAnswer>{engine::AlertAnswer::FirstButton});
    alert.Process(twice);
    EXPECT_EQ(got.size(), 1u);
  }
}

TEST(WindowAlert, ASecondAlertWaitsBehindTheFirst) {
  WindowAlert alert;
  std::vector<int> answered;
  alert.Show({"one", "", "OK", {}}, [&](engine::AlertAnswer) { answered.push_back(1); });
  alert.Show({"two", "", "OK", {}}, [&](engine::AlertAnswer) { answered.push_back(2); });
  const InputEvent click[] = {InputEvent::Pointer(InputEventType::PointerDown, 0, 1, 1)};
  alert.Process(click);
  EXPECT_TRUE(alert.IsOpen());
  alert.Process(click);
  EXPECT_FALSE(alert.IsOpen());
  EXPECT_EQ(answered, (std::vector<int>{1, 2}));
}

// Drawn over everything of the frame: its title, message and button, wrapped within the window; nothing once
// it is answered.
TEST(WindowAlert, DrawsItsTextsOverTheFrame) {
  engine::HeadlessRenderer renderer;
  WindowAlert alert;
  auto texts = [&] {
    renderer.BeginFrame();
    renderer.FillRect({{0, 0}, {10, 10}, {}, 1 << 30});  // the interface's topmost draw
    alert.Draw(renderer);
    renderer.EndFrame();
    std::vector<std::string> found;
    for (const engine::DrawCall& call : renderer.LastFrame()) {
      if (const auto* text = std::get_if<engine::TextDraw>(&call.command)) {
        EXPECT_GT(text->wrapWidth, 0);
        EXPECT_LE(text->wrapWidth, 1280);
        found.push_back(text->text);
      }
    }
    return found;
  };
  alert.Show({"freerun", "the store cannot be read. The game cannot start and will close.", "OK", {}}, {});
  EXPECT_EQ(texts(), (std::vector<std::string>{"freerun", "the store cannot be read. The game cannot start and will "
                                                           "close.", "OK"}));
  EXPECT_EQ(SortOrderOf(renderer.LastFrame().front().command), 1 << 30) << "every draw of the alert comes after it";
  const InputEvent click[] = {InputEvent::Pointer(InputEventType::PointerDown, 0, 1, 1)};
  alert.Process(click);
  EXPECT_TRUE(texts().empty());
}

}  // namespace
}  // namespace freerun
