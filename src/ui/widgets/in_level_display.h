#pragma once
// The level scene's own display: a canvas of its own, drawn over the level and under the interface, holding
// the scripted message, the floating trick text, the tutorial's swipe hint and the hunter marker. It is the
// level scene's LevelDisplay: the level scene controller drives the four widgets through it.

#include <span>
#include <string_view>

#include "engine/component.h"
#include "engine/devices/renderer.h"
#include "level/play/level_display.h"

namespace freerun::engine {
class Object;
class Scene;
}  // namespace freerun::engine

namespace freerun::uikit {
class Canvas;
}

namespace freerun::ui {

class BotIcon;
class MessageOnScreen;
class TrickDescription;
class TutorialUIController;

class InLevelDisplay : public engine::Component, public LevelDisplay {
 public:
  static constexpr const char* kObjectName = "Level Display";

  // The display's root object in `scene`, for a window of `viewport` pixels, with its four widgets.
  static InLevelDisplay& Create(engine::Scene& scene, engine::ViewportSize viewport);

  void ShowMessage(std::string_view text, int timeInFrame, const Color& color, bool fadeIn, bool fadeOut) override;
  void ShowTrick(std::string_view trickName, std::string_view score) override;
  void ShowTrickNotBuy() override;
  void ShowTutorialKey(const KeyVariables& key, std::string_view description) override;
  void HideTutorial() override;
  void SetTutorialVisible(bool value) override;
  void InitBots(std::span<ModelHuman* const> bots) override;
  void RenderBots() override;

  void SetViewport(engine::ViewportSize viewport);
  void Draw(engine::Renderer& renderer) const;
  // While the running level is held (paused, counting down to resume), its message is not drawn: the pause
  // screen's panel is narrower than a message, whose ends would show beside it. Its time stands still meanwhile,
  // as the level's does, so that it shows out its time once the level goes on.
  void LateUpdate() override;

  uikit::Canvas& GetCanvas() const { return *canvas_; }
  MessageOnScreen& Message() const { return *message_; }
  TrickDescription& Trick() const { return *trick_; }
  TutorialUIController& Tutorial() const { return *tutorial_; }
  engine::Object& TutorialObject() const { return *tutorialObject_; }
  BotIcon& Bots() const { return *bots_; }

 private:
  uikit::Canvas* canvas_ = nullptr;
  MessageOnScreen* message_ = nullptr;
  TrickDescription* trick_ = nullptr;
  TutorialUIController* tutorial_ = nullptr;
  engine::Object* tutorialObject_ = nullptr;
  BotIcon* bots_ = nullptr;
};

}  // namespace freerun::ui
