#pragma once
// Building blocks of the play screens' view templates (pre-game, in-level display, pause, video): round
// picture buttons, a switch with its on and off pictures, and the captions above them.

#include <string>

#include "engine/math_types.h"
#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"

namespace freerun::engine {
class Object;
}

namespace freerun::ui::layout {

// A round button of `size` centred on the parent's point `anchor` (moved by `offset`) showing `icon`.
uikit::Button& IconButton(engine::Object& parent, std::string name, engine::Vec2 anchor, float size, const char* icon,
                          engine::Vec2 offset = {});
// A picture that takes no touches.
uikit::Image& Picture(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 size,
                      const char* atlas, engine::Vec2 offset = {});
// A sound switch's two states over one round button: the picture, and the picture crossed out.
struct SwitchPictures {
  uikit::Button* button = nullptr;
  engine::Object* enabled = nullptr;
  engine::Object* disabled = nullptr;
};
SwitchPictures SwitchButton(engine::Object& parent, std::string name, engine::Vec2 anchor, float size, const char* icon,
                            engine::Vec2 offset = {});

}  // namespace freerun::ui::layout
