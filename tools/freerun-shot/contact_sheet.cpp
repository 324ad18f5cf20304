/*
 * Draws several steps of one running level into a single offscreen picture, laid out as a grid of
 * tiles. For each step the caller's stepTo moves the session on, the followed figure is looked up,
 * and the level's drawing runs through a renderer that shifts it into that step's tile and
 * forwards it to the sheet. All tiles share one frame of the sheet, so the picture is saved only
 * once that frame has ended.
 */
#include "contact_sheet.h"

#include <cmath>
#include <memory>

#include "app/level_session.h"
#include "character/model/model_human.h"
#include "character/model/model_object.h"
#include "character/model/model_node.h"
#include "engine/object.h"
#include "engine/sdl/sdl_offscreen_renderer.h"
#include "foundation/resources/sprite_atlas.h"
#include "level/play/level_main_controller.h"
#include "level/play/location.h"
#include "render/atlas_sprites.h"
#include "render/draw_order.h"
#include "render/level_view.h"

namespace freerun {

namespace {

constexpr const char* kLabelFont = "DejaVuSans-Bold";
constexpr float kLabelSize = 13.0f;
constexpr int kLabelOrder = 1 << 30;

// One tile of the sheet offered to the level's drawing as a viewport of its own: every view set against the
// tile is moved onto the tile's place in the sheet, and the level's own view (the camera at the middle) is
// replaced by one centred on the followed figure at the sheet's zoom.
class TileRenderer final : public engine::Renderer {
 public:
  TileRenderer(engine::Renderer& sheet, engine::ViewportSize tile) : sheet_(sheet), tile_(tile) {}

  // Must run before anything is drawn into a tile: SetView works from the values kept here, and
  // the clip stops the level from spilling into neighbouring tiles. A 240 x 240 tile at (240, 240)
  // clips to (240, 240)-(480, 480).
  void Place(engine::Vec2 origin, engine::Vec2 followed, float pixelsPerUnit) {
    origin_ = origin;
    followed_ = followed;
    pixelsPerUnit_ = pixelsPerUnit;
    const engine::Vec2 max{origin.x + static_cast<float>(tile_.width), origin.y + static_cast<float>(tile_.height)};
    sheet_.SetClip(engine::ClipRect{origin, max});
  }

  // Empty, so that a frame begun or ended through a tile leaves the sheet's one frame open for the
  // other tiles.
  void BeginFrame() override {}
  void EndFrame() override {}
  engine::ViewportSize Viewport() const override { return tile_; }

  void SetView(const engine::ViewTransform& view) override {
    // The view is kept as it was asked for, so View() answers in the tile's terms and not with the
    // shifted one.
    view_ = view;
    engine::ViewTransform placed = view;
    // Only a view equal to the level's own for this tile size is re-centred and zoomed; others,
    // such as the pixel view of the label, are just moved.
    if (view == render::LevelView::ViewFor(tile_)) {
      placed.center = followed_;
      placed.pixelsPerUnit = pixelsPerUnit_;
    }
    // The tile's middle, as an offset from the sheet's middle, in the view's units.
    const engine::ViewportSize sheet = sheet_.Viewport();
    // On a 1440 x 720 sheet, the tile at (0, 0) has its middle 120 - 720 = -600 pixels from the
    // sheet's. At 2 pixels a unit that is -300 units, so the centre moves by +300 and the followed
    // point lands at pixel 120.
    const float dx = (origin_.x + tile_.width / 2.0f - sheet.width / 2.0f) / placed.pixelsPerUnit;
    const float dy = (origin_.y + tile_.height / 2.0f - sheet.height / 2.0f) / placed.pixelsPerUnit;
    placed.center.x -= dx;
    // Tile origins count downwards, so the vertical shift changes sign for a view whose y axis
    // points up.
    placed.center.y += placed.yUp ? dy : -dy;
    sheet_.SetView(placed);
  }
  const engine::ViewTransform& View() const override { return view_; }

  void Draw(engine::DrawCommand command) override { sheet_.Draw(std::move(command)); }
  void SetImage(const std::string& name, std::shared_ptr<const engine::PixelImage> image) override {
    sheet_.SetImage(name, std::move(image));
  }

 private:
  engine::Renderer& sheet_;
  engine::ViewportSize tile_;
  engine::Vec2 origin_;
  engine::Vec2 followed_;
  float pixelsPerUnit_ = 1.0f;
  engine::ViewTransform view_;
};

const ModelHuman* FollowedFigure(const LevelSession& session, const std::string& name) {
  const LevelMainController* level = session.Level();
  if (!level || !level->Location()) return nullptr;
  for (const ModelHuman* model : level->Location()->Models()) {
    if (name.empty() ? model->IsSelf() : model->ModelName() == name) return model;
  }
  return nullptr;
}

// Where the drawing puts the figure's centre of mass, and how many drawn units a level unit is: the figure's
// layer carries the camera, its place and its zoom.
struct DrawnFigure {
  engine::Vec2 centre;
  float scale = 1.0f;
};

DrawnFigure Drawn(const ModelHuman& figure) {
  const ModelObject* body = figure.ModelObject();
  const ModelNode* com = body ? body->CenterOfMassNode() : nullptr;
  if (!com || !body->Layer()) return {};
  const engine::Affine2 toWorld = body->Layer()->LocalToWorld();
  const engine::Vec2 local{static_cast<float>(com->Start->X), static_cast<float>(com->Start->Y)};
  // The length of (a, b) gives the scale even when the layer is rotated: 0.6 and 0.8 make 1.
  const float scale = std::hypot(toWorld.a, toWorld.b);
  // A zero scale becomes 1 because the caller divides by it.
  return {toWorld.Apply(local), scale > 0.0f ? scale : 1.0f};
}

std::string Label(std::uint32_t step, const ModelHuman& figure) {
  std::string move = figure.AnimationName();
  if (move.empty()) return std::to_string(step) + "  (limp)";
  return std::to_string(step) + "  " + move + " " + std::to_string(figure.CurrentFrame());
}

}  // namespace

engine::ViewportSize ContactSheetSize(const ContactSheetOptions& options, std::size_t tiles) {
  // Needs options.columns of at least 1, as the row count divides by it. Fewer tiles than columns
  // narrow the sheet: 4 tiles at 6 columns are 4 wide. 14 tiles at 6 columns take (14 + 5) / 6 = 3
  // rows, and no tiles still give a sheet of one.
  const std::size_t columns = std::min<std::size_t>(static_cast<std::size_t>(options.columns), std::max<std::size_t>(tiles, 1));
  const std::size_t rows = (tiles + columns - 1) / columns;
  return {static_cast<int>(columns) * options.tile.width, static_cast<int>(std::max<std::size_t>(rows, 1)) * options.tile.height};
}

bool WriteContactSheet(LevelSession& session, const std::filesystem::path& content, const ContactSheetOptions& options,
                       const std::function<void(std::uint32_t)>& stepTo, const std::vector<std::uint32_t>& steps,
                       const std::filesystem::path& file, std::string& error) {
  std::unique_ptr<engine::SdlOffscreenRenderer> sheet =
      engine::SdlOffscreenRenderer::Create(ContactSheetSize(options, steps.size()), error);
  if (!sheet) return false;
  SpriteAtlasCache atlases;
  render::AtlasSprites sprites{atlases};
  const render::LevelView view(sprites, render::Palette::Load());
  sheet->SetSpriteResolver(&sprites);
  sheet->SetFontFolders({content / "Fonts", "/usr/share/fonts/truetype/dejavu"});
  TileRenderer tile(*sheet, options.tile);

  bool drawn = true;
  sheet->BeginFrame();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    stepTo(steps[i]);
    const ModelHuman* figure = FollowedFigure(session, options.follow);
    if (!figure) {
      error = options.follow.empty() ? "the level has no player figure to follow"
                                     : "the level has no figure named \"" + options.follow + "\"";
      drawn = false;
      break;
    }
    // Tile 7 at 6 columns goes to column 1, row 1. A sheet narrowed for few tiles needs no other
    // sum, as they all fall in row 0.
    const engine::Vec2 origin{static_cast<float>((i % options.columns) * options.tile.width),
                              static_cast<float>((i / options.columns) * options.tile.height)};
    const DrawnFigure drawn = Drawn(*figure);
    // Dividing by the drawn scale keeps the span in level units whatever the camera's zoom: 240
    // pixels over 360 units is 0.67 at scale 1 and 0.33 at scale 2.
    tile.Place(origin, drawn.centre, static_cast<float>(options.tile.height) / (options.span * drawn.scale));
    view.Draw(tile, session.Engine(), session.Level());
    // Back to tile pixels for the label and lines, after the level has been drawn with its own
    // views.
    tile.SetView(engine::ViewTransform::Pixels(options.tile));
    engine::TextDraw label;
    label.text = Label(steps[i], *figure);
    label.font = kLabelFont;
    label.size = kLabelSize;
    label.color = {1.0f, 1.0f, 1.0f, 1.0f};
    label.position = {6.0f, 4.0f};
    label.sortOrder = kLabelOrder;
    tile.DrawText(std::move(label));
    // A hairline between tiles.
    tile.FillRect({{0.0f, 0.0f}, {static_cast<float>(options.tile.width), 1.0f}, {0, 0, 0, 1}, kLabelOrder});
    tile.FillRect({{0.0f, 0.0f}, {1.0f, static_cast<float>(options.tile.height)}, {0, 0, 0, 1}, kLabelOrder});
  }
  // Reached after a missing figure too, since the loop breaks instead of returning: the clip and
  // the frame are closed either way.
  sheet->SetClip(std::nullopt);
  sheet->EndFrame();
  // The sprites are declared after the sheet and so destroyed before it; the sheet must not keep a
  // pointer to them.
  sheet->SetSpriteResolver(nullptr);
  // A missing figure skips the save, so its message stays in error and no file is written.
  return drawn && sheet->SavePng(file, error);
}

}  // namespace freerun
