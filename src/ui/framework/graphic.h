#pragma once
// What a widget shows: a picture or a filled rectangle (Image) or a text (Label), in its RectTransform's
// rectangle, in a colour whose alpha multiplies with the group faders above it. A graphic that is a raycast
// target is what pointer input hits.

#include <memory>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/devices/renderer.h"
#include "shell/localization/localization_text.h"
#include "ui/framework/rect_transform.h"
#include "ui/framework/text_fit.h"

namespace freerun::uikit {

using engine::Rgba;

// What a graphic draws with: the renderer in its pixel view, the canvas scale (pixels per reference unit),
// the alpha of the faders above it, and the clip of the masks above it.
struct DrawContext {
  engine::Renderer& renderer;
  float scaleFactor = 1;
  float alpha = 1;
  std::optional<engine::ClipRect> clip;
  int sortOrder = 0;
};

class Graphic : public engine::Component {
 public:
  Rgba color;
  // Pointer input stops at this graphic (and reaches the controls it belongs to).
  bool raycastTarget = true;

  virtual void Draw(DrawContext& context) const = 0;
  RectTransform& Transform() const;
};

// A sprite of an atlas stretched over the rectangle, or, without one, the rectangle filled with the colour.
// A sliced sprite is nine frames of the atlas ("<frame>_0" to "<frame>_8", row by row from the top left):
// the corners keep their size `sliceBorder`, the edges and the middle stretch.
class Image : public Graphic {
 public:
  std::string atlas;  ///< atlas resource name ("UI/ui_coin"); empty: a filled rectangle
  std::string frame;  ///< frame within the atlas; empty: its first frame
  float sliceBorder = 0;  ///< reference units; above 0: a sliced sprite
  bool flipX = false;     ///< a whole (not sliced) sprite mirrored about its vertical axis

  void SetSprite(std::string atlasName, std::string frameName = {});
  void Draw(DrawContext& context) const override;
};

// A picture made at run time (a downloaded banner), drawn over the rectangle or, with `preserveAspect`, as
// large as fits inside it, centred. Without a texture it draws nothing. The renderer is handed the picture
// under a name of this widget's own the first time it is drawn after it changed.
class RawImage : public Graphic {
 public:
  RawImage();

  void SetTexture(std::shared_ptr<const engine::PixelImage> texture) { texture_ = std::move(texture); }
  const engine::PixelImage* Texture() const { return texture_.get(); }
  bool preserveAspect = false;

  // The rectangle the picture covers, in the widget's own space.
  Rect PictureRect() const;
  void Draw(DrawContext& context) const override;

 private:
  std::string name_;
  std::shared_ptr<const engine::PixelImage> texture_;
};

// A text in its rectangle. It is drawn at `fontSize` when it fits the rectangle, else smaller, down to
// `minFontSize`, until it does (text_fit.h); its lines break only at its line breaks and, with `wrap`, between
// words. A text that does not fit even at the least size is drawn at that size and logged once, for the layout
// or the translation to be mended. A LocalizationText on the same object translates it and gives it the
// language's font.
class Label : public Graphic, public TextElement {
 public:
  std::string text;
  std::string font = "DejaVuSans-Bold";
  float fontSize = 28;     ///< reference units
  float minFontSize = 16;  ///< reference units: the least size a text is made to fit (never above fontSize)
  engine::TextAlign align = engine::TextAlign::Center;
  engine::TextVerticalAlign verticalAlign = engine::TextVerticalAlign::Middle;
  // Lines break between words to fit the rectangle's width.
  bool wrap = true;

  Label() { raycastTarget = false; }
  void Draw(DrawContext& context) const override;
  // The text as Draw submits it to `renderer` at `scaleFactor` pixels per reference unit, in the label's
  // colour (without the faders above it): fitted, placed by the alignments in the rectangle.
  engine::TextDraw Layout(engine::Renderer& renderer, float scaleFactor) const;

  const std::string& Text() const override { return text; }
  void SetText(std::string value) override { text = std::move(value); }
  // The font's name (its file name without extension); a language without a font keeps the current one.
  void SetFont(const LocalizedFont& localized) override;

 private:
  // The last fit, kept while what it was made from stays the same (a label is drawn every frame).
  struct FitCache {
    const engine::Renderer* renderer = nullptr;
    std::string text;
    std::string font;
    int largest = 0;
    int least = 0;
    float boxWidth = 0;
    float boxHeight = 0;
    bool wrap = true;
    FittedText fitted;
  };
  const FittedText& Fit(engine::Renderer& renderer, int largest, int least, float boxWidth, float boxHeight) const;

  mutable FitCache fit_;
};

}  // namespace freerun::uikit
