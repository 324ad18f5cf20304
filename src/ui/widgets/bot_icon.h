#pragma once
// The marker at the left or right edge of the level's display that shows where an off-screen hunter is: it
// follows the bot whose level settings carry the icon flag (else the level's first bot), sits at the bot's
// height on the side it is on, mirrored on the right, and hides while the bot is on screen (between the
// screen's left and right edges, whatever its height) or disabled. A level without bots shows no marker.
//
// The level view puts the camera point at the middle of the screen and shows kViewHeight world units from top
// to bottom; the width follows the display canvas's aspect.

#include <span>
#include <vector>

#include "engine/component.h"
#include "engine/math_types.h"
#include "engine/ref.h"

namespace freerun {
class ModelHuman;
}

namespace freerun::uikit {
class Image;
class RectTransform;
}  // namespace freerun::uikit

namespace freerun::ui {

class BotIcon : public engine::Component {
 public:
  // `canvasRect` is the display canvas's rectangle; `flip` (may be null) the marker's picture.
  BotIcon(uikit::RectTransform* botIcon, uikit::RectTransform* canvasRect, uikit::Image* flip, float viewHeight)
      : _botIcon(botIcon), _canvasRect(canvasRect), _botIconFlip(flip), viewHeight_(viewHeight) {}

  void Init(std::span<ModelHuman* const> botModels);
  // Places or hides the marker; the models must outlive the calls (the level scene clears them together).
  void Render();
  void SetBotIconVisible(bool value);

  // The bot's point as a fraction of the screen: x from the left, y from the top (outside 0..1: off screen).
  engine::Vec2 ToViewport(engine::Vec2 world) const;

  ModelHuman* Followed() const { return _botModel; }
  int Side() const { return _sign; }
  bool IsVisible() const { return _isVisible; }

 private:
  uikit::RectTransform* _botIcon;
  uikit::RectTransform* _canvasRect;
  uikit::Image* _botIconFlip;
  float viewHeight_;
  ModelHuman* _botModel = nullptr;
  int _sign = 0;
  bool _isVisible = false;
};

}  // namespace freerun::ui
