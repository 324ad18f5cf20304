#pragma once
// A level image (an Image element): a sprite of the level textures, or for a few fixed names a looping sprite
// animation, scaled to the size the level file gives, optionally turned, scaled and skewed by its matrix, and
// placed in depth. Images are shown from the build on and never step.
//
// Element attributes: ClassName (the sprite's name), Type (None 0, Static 1, Vanishing 2, Dynamic 3), X, Y,
// Width and Height (NativeX and NativeY instead when the element has TrMatrix), Depth (0 three units nearer,
// 1 three units farther), Color, Properties/Static/Matrix.

#include <limits>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "foundation/geometry/point.h"
#include "foundation/geometry/rectangle.h"
#include "foundation/util/color_utils.h"
#include "level/build/matrix_support.h"

namespace freerun {

class ScriptLog;
class SpriteAtlasCache;

class VisualRunner : public MatrixSupport {
 public:
  static constexpr int None = 0;
  static constexpr int Static = 1;
  static constexpr int Vanishing = 2;
  static constexpr int Dynamic = 3;
  static constexpr std::string_view kTextures = "LevelContent/Textures/";
  static constexpr std::string_view kAnimations = "LevelContent/Animations/";
  // Frames per second of the animated images.
  static constexpr float kAnimationFps = 20;
  // The depth shift of Depth 0 (nearer) and 1 (farther).
  static constexpr float kDepthShift = 3;
  static constexpr float kNoSize = std::numeric_limits<float>::quiet_NaN();

  // `width` and `height` are kNoSize when the file gives none; the image then takes its sprite's own size.
  // The sprites come from `atlases` (none: every image stays empty); a sprite that is missing is logged
  // through `log` (none: the engine log). Throws ContentError on a malformed Depth or matrix.
  VisualRunner(int type, std::string name, Pointd position, float width, float height, pugi::xml_node node,
               SpriteAtlasCache* atlases, ScriptLog* log = nullptr);

  std::string_view ClassName() const override { return "VisualRunner"; }
  // The engine object, then its sprite.
  void Generate() override;
  // The placement, then the matrix with skew.
  void InitRunner(const Point& point) override;
  // Position with the depth shift.
  void UpdateEngineObjectPosition() override;
  bool Render() override { return true; }

  // Whether `name` is one of the images that are sprite animations.
  static bool IsAnimation(std::string_view name);

  bool IsStatic() const { return Type < Vanishing; }
  bool IsDynamic() const { return Type == Vanishing || Type == Dynamic; }
  bool IsVanishing() const { return Type == Vanishing; }
  // At the position, of the size from the level file.
  freerun::Rectangle Rectangle() const;

  int Type = None;
  float ImageWidth = kNoSize;
  float ImageHeight = kNoSize;
  float OriginalWidth = kNoSize;
  float OriginalHeight = kNoSize;
  // -1 when the element gives none.
  int Depth = -1;
  // Never read: a Color attribute makes both transparent black.
  freerun::Color DefaultColor{1, 1, 1, 1};
  freerun::Color Color{1, 1, 1, 1};

 private:
  // The sprite renderer (and the frame player of an animated image) on EngineObject(), and the size.
  void GenerateContent();
  // Scales the content so that a sprite of w by h pixels covers the image.
  void FitSprite(float w, float h);

  SpriteAtlasCache* atlases_;
  ScriptLog* log_;
};

}  // namespace freerun
