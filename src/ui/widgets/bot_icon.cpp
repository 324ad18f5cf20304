/*
 * Follows one bot and turns its world position into a screen fraction, which decides whether the
 * edge marker shows, on which side and at what height. Init picks the bot and must run before
 * Render can show anything. The side and the visibility are remembered between frames, so the
 * anchors and the active state are written only when they change.
 */
#include "ui/widgets/bot_icon.h"

#include <algorithm>

#include "character/model/model_human.h"
#include "character/model/model_object.h"
#include "engine/object.h"
#include "ui/framework/graphic.h"
#include "ui/framework/rect_transform.h"

namespace freerun::ui {

void BotIcon::Init(std::span<ModelHuman* const> botModels) {
  _botModel = nullptr;
  for (ModelHuman* bot : botModels) {
    if (bot && bot->UserData().isIcon) {
      _botModel = bot;
      break;
    }
  }
  if (!_botModel && !botModels.empty()) _botModel = botModels.front();
  // Matches neither side, so the next off-screen Render sets the anchors and the flip afresh.
  _sign = 0;
  _isVisible = _botIcon && _botIcon->GetObject().ActiveSelf();
}

// World zero maps to the middle: with a 16 by 9 canvas and a view height of 9, x = 8 gives 1.
engine::Vec2 BotIcon::ToViewport(engine::Vec2 world) const {
  const engine::Vec2 canvas = _canvasRect ? _canvasRect->Size() : engine::Vec2{16, 9};
  const float viewWidth = canvas.y > 0 ? viewHeight_ * canvas.x / canvas.y : viewHeight_;
  return {world.x / viewWidth + 0.5f, world.y / viewHeight_ + 0.5f};
}

void BotIcon::Render() {
  if (!_botModel || !_botModel->IsEnabled()) {
    SetBotIconVisible(false);
    return;
  }
  const Vector3d* position = _botModel->GetPositionForIcon();
  const ModelObject* body = _botModel->ModelObject();
  const engine::Object* layer = body ? body->Layer() : nullptr;
  if (!position || !layer) {
    SetBotIconVisible(false);
    return;
  }
  const engine::Vec2 world =
      layer->LocalToWorld().Apply({static_cast<float>(position->X), static_cast<float>(position->Y)});
  const engine::Vec2 viewport = ToViewport(world);
  if (viewport.x > 0 && viewport.x < 1) {
    SetBotIconVisible(false);
    return;
  }
  SetBotIconVisible(true);
  if (!_botIcon) return;
  const int side = viewport.x < 0 ? -1 : 1;
  if (side != _sign) {
    _sign = side;
    const engine::Vec2 edge{side < 0 ? 0.0f : 1.0f, 0.5f};
    _botIcon->anchorMin = edge;
    _botIcon->anchorMax = edge;
    _botIcon->pivot = edge;
    if (_botIconFlip) _botIconFlip->flipX = side > 0;
  }
  const float height = _canvasRect ? _canvasRect->Size().y : 0;
  const float y = std::clamp(viewport.y, 0.0f, 1.0f);
  // The anchor is at half height, hence the offset from the middle: 0.75 on a 900 high canvas
  // gives 225.
  _botIcon->anchoredPosition = {0, y * height - 0.5f * height};
}

void BotIcon::SetBotIconVisible(bool value) {
  if (value == _isVisible) return;
  _isVisible = value;
  if (_botIcon) _botIcon->GetObject().SetActive(value);
}

}  // namespace freerun::ui
