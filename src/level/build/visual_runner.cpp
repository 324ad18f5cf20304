/*
 * Turns an Image element into a sprite, or into a looping animation for a fixed set of names, and
 * scales it to the wanted size. The constructor only reads values; Generate makes the engine
 * object and then its content, and InitRunner places it and applies the matrix. FitSprite belongs
 * to Generate and has to run before Transform, because it rewrites the matrix in terms of sprite
 * pixels.
 */
#include "level/build/visual_runner.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/log.h"
#include "foundation/util/script_log.h"
#include "engine/sprite_renderer.h"
#include "foundation/resources/sprite_atlas.h"
#include "foundation/xml/xml_utils.h"
#include "level/build/animation_sprite.h"

namespace freerun {

namespace {

constexpr std::array<std::string_view, 13> kAnimationNames{
    "bird_v0",
    "bird_v2",
    "bird_v3",
    "bonus_v4_off",
    "bonus_v4",
    "credits_off",
    "credits",
    "glass_1",
    "paper_v1",
    "reverse_indicator_left",
    "reverse_indicator_right",
    "run_indicator",
    "stopsign",
};

}  // namespace

VisualRunner::VisualRunner(int type, std::string name, Pointd position, float width, float height, pugi::xml_node node,
                           SpriteAtlasCache* atlases, ScriptLog* log)
    : MatrixSupport(static_cast<float>(position.X), static_cast<float>(position.Y), node),
      Type(type),
      ImageWidth(width),
      ImageHeight(height),
      OriginalWidth(width),
      OriginalHeight(height),
      atlases_(atlases),
      log_(log) {
  SetName(std::move(name));
  TypeClass = RunnerType::Visual;
  if (node.attribute("Color")) {
    DefaultColor = {0, 0, 0, 0};
    Color = {0, 0, 0, 0};
  }
  Depth = XmlUtils::ParseInt(node.attribute("Depth"), -1);
}

bool VisualRunner::IsAnimation(std::string_view name) {
  for (std::string_view animation : kAnimationNames) {
    if (animation == name) return true;
  }
  return false;
}

void VisualRunner::Generate() {
  MatrixSupport::Generate();
  GenerateContent();
}

void VisualRunner::GenerateContent() {
  engine::Object* object = EngineObject();
  if (!object) return;
  auto& renderer = object->AddComponent<engine::SpriteRenderer>();
  renderer.flipY = true;
  const bool animated = IsAnimation(Name);
  // The name alone picks the folder: "credits" is looked up as "LevelContent/Animations/credits",
  // a name outside the table under "LevelContent/Textures/".
  const SpriteAtlas* atlas = FindSpriteAtlas(atlases_, std::string(animated ? kAnimations : kTextures) + Name);
  // An index without frames does not parse, so an atlas here has a first frame.
  if (!atlas) {
    ScriptLog::Write(log_, engine::LogLevel::Error, "Pic: " + Name);
    return;
  }
  if (animated) {
    auto& sprite = object->AddComponent<AnimationSprite>();
    sprite.Init(atlas, &renderer);
    sprite.FPS = kAnimationFps;
    sprite.Iterations = -1;
    sprite.SetIsWork(true);
  } else {
    renderer.atlas = atlas->name;
    renderer.frame = atlas->frames.front().name;
  }
  // The first frame sets the scale for an animation too; its later frames are not fitted
  // separately.
  const SpriteFrame& first = atlas->frames.front();
  FitSprite(static_cast<float>(first.width), static_cast<float>(first.height));
}

void VisualRunner::FitSprite(float w, float h) {
  // The matrix is changed in place, so a second call would divide again. A first-row entry of 200
  // with a sprite 100 pixels wide becomes 2.
  if (Support()) {
    // Transform applies the matrix later, now in sprite pixels.
    Transformation(0, 0) /= w;
    Transformation(0, 1) /= w;
    Transformation(1, 0) /= h;
    Transformation(1, 1) /= h;
    return;
  }
  engine::Object* object = OwnEngineObject();
  if (Matrix::IsIdentity(Transformation)) {
    // Without a size from the file the sprite keeps its own.
    const float width = std::isnan(OriginalWidth) ? w : OriginalWidth;
    const float height = std::isnan(OriginalHeight) ? h : OriginalHeight;
    // A width of 200 over a 100 pixel sprite gives scale 2; with no size in the file the quotient
    // is w / w, which is 1.
    object->SetLocalScale({width / w, height / h});
    return;
  }
  // The matrix set the scale as a size in level units.
  const engine::Vec2 scale = object->LocalScale();
  object->SetLocalScale({scale.x / w, scale.y / h});
}

void VisualRunner::InitRunner(const Point& point) {
  MatrixSupport::InitRunner(point);
  Transform();
}

// The shift goes only to the engine object, not into the runner's position, so repeated calls do
// not add up: z 10 with Depth 0 gives 7 each time.
void VisualRunner::UpdateEngineObjectPosition() {
  engine::Object* object = OwnEngineObject();
  if (!object) return;
  float shift = 0;
  if (Depth == 0) shift = -kDepthShift;
  if (Depth == 1) shift = kDepthShift;
  const Vector3f& position = Position();
  object->SetLocalPosition({position.X, position.Y, position.Z + shift});
}

freerun::Rectangle VisualRunner::Rectangle() const {
  const Vector3f& position = Position();
  return {position.X, position.Y, ImageWidth, ImageHeight};
}

}  // namespace freerun
