/*
 * Replays a frame's recorded draw calls through an SDL_Renderer. PresentCalls clears the target,
 * gives each call to Execute, which sets the clip and picks a drawing method by command type, then
 * drops stale cache entries and presents. Positions pass through the call's view into pixels
 * before they reach SDL. Images, texts and scaled copies are cached as textures that belong to the
 * renderer, so ReleaseResources must run before the renderer is destroyed. Blending is the resting
 * state of renderer and textures: code that turns it off for opaque content turns it back on.
 */
#include "engine/sdl/sdl_renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>

#include "engine/devices/video.h"
#include "engine/log.h"

namespace freerun::engine {

namespace {

// Counts the live SdlMediaLibraries objects: the first one starts SDL_image and SDL_ttf, the last
// one to go shuts them down.
int g_mediaHolders = 0;

// Maps 0..1 to 0..255 with rounding, so 0.5 gives 128. The negated test also sends NaN to 0, which
// a plain `value <= 0` would let through to the cast.
Uint8 Channel(float value) {
  if (!(value > 0.0f)) return 0;
  if (value >= 1.0f) return 255;
  return static_cast<Uint8>(std::lround(value * 255.0f));
}

SDL_Color ToSdl(const Rgba& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

SDL_FPoint ToPoint(Vec2 p) { return {p.x, p.y}; }

const SDL_FRect kNoTexture{0, 0, 0, 0};

// The line break keeps the two names apart: without it, "ab" with "c" and "a" with "bc" would
// share a key.
std::string FrameKey(std::string_view atlas, std::string_view frame) {
  std::string key(atlas);
  key += '\n';
  key += frame;
  return key;
}

}  // namespace

// --- Libraries -----------------------------------------------------------------------------------------

SdlMediaLibraries::SdlMediaLibraries() {
  if (g_mediaHolders++ > 0) return;
  // IMG_Init returns the formats that are ready, so the PNG bit is tested rather than a zero
  // result. A failure is logged and the program goes on; later loads then report their own errors.
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) Log::Error(std::string("SDL_image: no PNG support: ") + IMG_GetError());
  if (TTF_Init() != 0) Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
}

SdlMediaLibraries::~SdlMediaLibraries() {
  if (--g_mediaHolders > 0) return;
  TTF_Quit();
  IMG_Quit();
}

// --- Life ----------------------------------------------------------------------------------------------

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, ViewportSize viewport)
    : RecordingRenderer(viewport),
      renderer_(renderer),
      fontFolders_{"/usr/share/fonts/truetype/dejavu"} {
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  // `info` is filled only when the query succeeds, so the flags are tested last. The result
  // decides whether LoadTexture keeps pixels and ScaledCopyOf makes copies.
  software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() { ReleaseResources(); }

// Can run more than once, since every cache is emptied after its objects are freed. A derived
// class that destroys the renderer calls this first; the base destructor's own call then finds
// nothing left.
void SdlRenderer::ReleaseResources() {
  for (auto& [key, text] : texts_) SDL_DestroyTexture(text.texture);
  texts_.clear();
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
  for (auto& [key, copy] : scaled_) SDL_DestroyTexture(copy.texture);
  scaled_.clear();
  // Entries without a value are remembered load failures and have nothing to free. `pixels` is set
  // only under a software renderer.
  for (auto& [key, texture] : textures_) {
    if (texture) SDL_DestroyTexture(texture->texture);
    if (texture && texture->pixels) SDL_FreeSurface(texture->pixels);
  }
  textures_.clear();
  // Frames merely borrow their texture and pixels from `textures_`, so they are cleared without
  // freeing anything.
  frames_.clear();
  if (video_.texture) SDL_DestroyTexture(video_.texture);
  video_ = {};
  for (auto& [name, image] : images_) SDL_DestroyTexture(image.frame.texture);
  images_.clear();
}

// Registers a picture made at run time under `name`, replaces it, or removes it when `image` is
// null or its sizes do not add up. FindFrame looks here first, so the name hides an atlas of the
// same name.
void SdlRenderer::SetImage(const std::string& name, std::shared_ptr<const PixelImage> image) {
  if (const auto it = images_.find(name); it != images_.end()) {
    // Compares the pointer, not the pixels: changed content has to come as a new object. The
    // entry's shared pointer keeps the old object alive, so its address cannot be reused by a
    // different picture.
    if (it->second.image == image) return;
    SDL_DestroyTexture(it->second.frame.texture);
    images_.erase(it);
  }
  if (!image || image->width <= 0 || image->height <= 0 ||
      image->rgba.size() != static_cast<std::size_t>(image->width) * image->height * 4) {
    return;
  }
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image->width, image->height);
  // A failure here leaves no entry, as the previous picture is already gone; the next SetImage
  // with the same name tries again.
  if (!texture || SDL_UpdateTexture(texture, nullptr, image->rgba.data(), image->width * 4) != 0) {
    Log::Error("Renderer: cannot make the picture \"" + name + "\": " + SDL_GetError());
    if (texture) SDL_DestroyTexture(texture);
    return;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  // One frame over the whole texture, pivot in the middle. It is marked not opaque, so it is
  // blended, and carries no pixels, so ScaledCopyOf declines it and no scaled copy can outlive
  // this texture.
  const Frame frame{texture,
                    false,
                    {0, 0, 1, 1},
                    {0, 0, image->width, image->height},
                    nullptr,
                    static_cast<float>(image->width),
                    static_cast<float>(image->height),
                    0.5f,
                    0.5f};
  images_.emplace(name, RuntimeImage{std::move(image), frame});
}

void SdlRenderer::SetSpriteResolver(SpriteSourceResolver* resolver) {
  resolver_ = resolver;
  // Both hits and misses came from the old resolver. Loaded textures stay, as they are keyed by
  // file path and not by sprite name.
  frames_.clear();
}

// Affects name and size pairs not looked up yet; LoadFont answers earlier ones from its cache.
void SdlRenderer::SetFontFolders(std::vector<std::filesystem::path> folders) { fontFolders_ = std::move(folders); }

void SdlRenderer::WarnOnce(const std::string& key, const std::string& message) {
  // `insert` reports whether the key is new, so a problem that recurs each frame is logged a
  // single time.
  if (warned_.insert(key).second) Log::Warning(message);
}

// --- Frames --------------------------------------------------------------------------------------------

void SdlRenderer::PresentCalls(std::vector<DrawCall>& calls) {
  // Advanced before drawing, so whatever this frame uses is stamped with the current number when
  // DropStaleTexts compares ages.
  ++frameNumber_;
  const SDL_Color clear = ToSdl(clearColor_);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
  // The list is refilled by DrawTextCall and so describes the latest frame only.
  drawnTexts_.clear();
  for (const DrawCall& call : calls) Execute(call);
  SDL_RenderSetClipRect(renderer_, nullptr);
  DropStaleTexts();
  Present();
}

void SdlRenderer::Execute(const DrawCall& call) {
  if (call.clip) {
    // Rounded outwards so that partly covered pixels stay visible: 10.2 to 20.6 becomes 10 to 21,
    // 11 pixels wide.
    const int x0 = static_cast<int>(std::floor(call.clip->min.x));
    const int y0 = static_cast<int>(std::floor(call.clip->min.y));
    const int x1 = static_cast<int>(std::ceil(call.clip->max.x));
    const int y1 = static_cast<int>(std::ceil(call.clip->max.y));
    if (x1 <= x0 || y1 <= y0) return;  // an empty clip shows nothing
    const SDL_Rect area{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &area);
  } else {
    // The clip is renderer state and would otherwise carry over from the call before.
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  std::visit(
      [&](const auto& command) {
        using T = std::decay_t<decltype(command)>;
        if constexpr (std::is_same_v<T, SpriteDraw>) DrawSpriteCall(command, call.view);
        if constexpr (std::is_same_v<T, RectDraw>) DrawRectCall(command, call.view);
        if constexpr (std::is_same_v<T, LineDraw>) DrawLineCall(command, call.view);
        if constexpr (std::is_same_v<T, MeshDraw>) DrawMeshCall(command, call.view);
        if constexpr (std::is_same_v<T, TextDraw>) DrawTextCall(command, call.view);
        if constexpr (std::is_same_v<T, VideoDraw>) DrawVideoCall(command, call.view);
      },
      call.command);
}

// --- Geometry ------------------------------------------------------------------------------------------

void SdlRenderer::DrawQuad(const Vec2 (&corners)[4], SDL_Color color, SDL_Texture* texture, const SDL_FRect& uv) {
  // Corners must run round the quad from the texture's top left: top left, top right, bottom
  // right, bottom left. The two triangles share the diagonal 0-2. SDL culls no faces, so mirrored
  // corners draw as well.
  const SDL_FPoint uvs[4] = {{uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
  SDL_Vertex quad[4];
  for (int i = 0; i < 4; ++i) quad[i] = {ToPoint(corners[i]), color, uvs[i]};
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, texture, quad, 4, kIndices, 6);
}

// Narrows a copy to its visible part, changing `source` and `target` together so that the scale
// stays the same. On false nothing is visible and both are left untouched.
bool SdlRenderer::ClipToViewport(const SDL_FRect& area, SDL_Rect& source, SDL_FRect& target) const {
  const float left = std::max(area.x, 0.0f);
  const float top = std::max(area.y, 0.0f);
  const float right = std::min(area.x + area.w, static_cast<float>(Viewport().width));
  const float bottom = std::min(area.y + area.h, static_cast<float>(Viewport().height));
  if (!(left < right && top < bottom)) return false;
  // The source pixels that cover the visible part, whole pixels, and exactly where they land.
  const float perX = area.w / static_cast<float>(source.w);
  const float perY = area.h / static_cast<float>(source.h);
  // Start rounds down and end rounds up, so the whole visible part is covered. With `area` 400
  // wide at x -100, a 200-pixel source and a 200-pixel viewport, perX is 2 and source pixels 50 to
  // 150 land on 0 to 200. The clamps keep at least one pixel and stay inside the source despite
  // float rounding.
  const int x0 = std::clamp(static_cast<int>(std::floor((left - area.x) / perX)), 0, source.w - 1);
  const int y0 = std::clamp(static_cast<int>(std::floor((top - area.y) / perY)), 0, source.h - 1);
  const int x1 = std::clamp(static_cast<int>(std::ceil((right - area.x) / perX)), x0 + 1, source.w);
  const int y1 = std::clamp(static_cast<int>(std::ceil((bottom - area.y) / perY)), y0 + 1, source.h);
  // Computed from the whole source pixels, so it may reach past the viewport by less than one
  // scaled pixel; cutting it exactly would shift the picture.
  target = {area.x + x0 * perX, area.y + y0 * perY, (x1 - x0) * perX, (y1 - y0) * perY};
  source = {source.x + x0, source.y + y0, x1 - x0, y1 - y0};
  return true;
}

void SdlRenderer::DrawSpriteCall(const SpriteDraw& sprite, const ViewTransform& view) {
  const Frame* frame = FindFrame(sprite.atlas, sprite.frame);
  if (!frame) return;
  const float w = frame->width;
  const float h = frame->height;
  Affine2 place;
  float pivotX = 0.5f;
  float pivotY = 0.5f;
  // The frame's own space is Y up: its top edge lies at +pivotY * h.
  float up = 1.0f;
  // A transform places the frame at its natural size about its own pivot. Without one, the
  // sprite's width and height set the scale and it turns about its centre.
  if (sprite.transform) {
    place = *sprite.transform;
    pivotX = frame->pivotX;
    pivotY = frame->pivotY;
  } else {
    // The corners below are in frame pixels, so the scale is wanted size over frame size: a
    // 64-pixel frame drawn 128 wide gets 2, and its corners at -32 and 32 land at -64 and 64.
    place = Affine2::FromTRS(sprite.center, sprite.rotationDegrees, {sprite.width / w, sprite.height / h});
    // Upright in the view: in a Y-down view the top edge goes to the smaller Y.
    if (!view.yUp) up = -1.0f;
  }
  const float sx = sprite.flipX ? -1.0f : 1.0f;
  const float sy = (sprite.flipY ? -1.0f : 1.0f) * up;
  // A flip negates both sides: `left` becomes 32 and `right` -32 for a centred 64-pixel frame. The
  // texture corners stay put, so the picture is mirrored.
  const float left = -pivotX * w * sx;
  const float right = (1.0f - pivotX) * w * sx;
  const float top = pivotY * h * sy;
  const float bottom = -(1.0f - pivotY) * h * sy;
  const ViewportSize viewport = Viewport();
  const Vec2 corners[4] = {
      view.ToPixels(place.Apply({left, top}), viewport), view.ToPixels(place.Apply({right, top}), viewport),
      view.ToPixels(place.Apply({right, bottom}), viewport), view.ToPixels(place.Apply({left, bottom}), viewport)};
  const SDL_Color tint = ToSdl(sprite.tint);
  // An opaque frame under a full-alpha tint covers what lies beneath, so blending can be skipped
  // without a visible change.
  const bool blend = !frame->opaque || tint.a < 255;
  // A frame that lands upright on an axis-aligned rectangle (most of a level's pictures) is copied as a
  // rectangle: a renderer without a GPU scales and blends rows many times faster than it maps triangles.
  const bool upright = corners[0].y == corners[1].y && corners[3].y == corners[2].y && corners[0].x == corners[3].x &&
                       corners[1].x == corners[2].x && corners[0].x < corners[1].x && corners[0].y < corners[3].y;
  if (!upright) {
    if (!blend) SDL_SetTextureBlendMode(frame->texture, SDL_BLENDMODE_NONE);
    DrawQuad(corners, tint, frame->texture, frame->uv);
    if (!blend) SDL_SetTextureBlendMode(frame->texture, SDL_BLENDMODE_BLEND);
    return;
  }
  const SDL_FRect area{corners[0].x, corners[0].y, corners[1].x - corners[0].x, corners[3].y - corners[0].y};
  SDL_Texture* texture = frame->texture;
  SDL_Rect source = frame->source;
  const int width = static_cast<int>(std::lround(area.w));
  const int height = static_cast<int>(std::lround(area.h));
  // At its own size the frame needs no scaling. Otherwise a copy already scaled to the rounded
  // size makes the later copy close to one to one; null means the original is drawn scaled.
  if (SDL_Texture* scaled = (width != source.w || height != source.h) ? ScaledCopyOf(*frame, width, height) : nullptr) {
    texture = scaled;
    // The copy holds this frame alone, so the source now starts at 0, 0 and no longer at the
    // frame's place in its image.
    source = {0, 0, width, height};
  }
  SDL_FRect target = area;
  // Only the part inside the viewport: the software renderer scales the whole rectangle before it clips,
  // which for a sky picture many times the screen's size costs whole frames.
  if (!ClipToViewport(area, source, target)) return;
  // The texture may be shared by several frames, so blending is restored after the copy. The
  // colour and alpha factors also persist, which is why each draw sets both.
  if (!blend) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  SDL_RenderCopyF(renderer_, texture, &source, &target);
  if (!blend) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

// Returns a cached picture of the frame at exactly this size, or null when none is worth making: a
// renderer that is not software, no kept pixels, or an area outside the size limits.
SDL_Texture* SdlRenderer::ScaledCopyOf(const Frame& frame, int width, int height) {
  // Widened before multiplying, since a strongly enlarged picture can exceed the range of int:
  // 65536 x 65536 is 2^32.
  const long long pixels = static_cast<long long>(width) * height;
  if (!software_ || !frame.pixels || pixels < kScaledCopyMinPixels || pixels > kScaledCopyMaxPixels) return nullptr;
  const auto key = std::make_tuple(frame.texture, frame.source.x, frame.source.y, width, height);
  if (const auto it = scaled_.find(key); it != scaled_.end()) {
    // Each use renews the entry, so only sizes no longer drawn grow old.
    it->second.lastUsed = frameNumber_;
    return it->second.texture;
  }
  SDL_Texture* texture = nullptr;
  if (SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, frame.pixels->format->format)) {
    // Linear, as the renderer scales.
    if (SDL_SoftStretchLinear(frame.pixels, &frame.source, copy, nullptr) == 0) {
      texture = SDL_CreateTextureFromSurface(renderer_, copy);
    }
    SDL_FreeSurface(copy);
  }
  // Failure is not cached; the caller falls back on the original and a later draw tries again.
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  scaled_.emplace(key, ScaledCopy{texture, frameNumber_});
  return texture;
}

void SdlRenderer::DrawRectCall(const RectDraw& rect, const ViewTransform& view) {
  const Vec2 a = view.ToPixels(rect.min, Viewport());
  const Vec2 b = view.ToPixels(rect.max, Viewport());
  // In a view with Y up, `min` lands below `max` on the screen, so the corners are sorted: (10,
  // 90) and (50, 20) give x 10, y 20, width 40, height 70.
  const SDL_FRect area{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  const SDL_Color c = ToSdl(rect.color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  // An opaque fill needs no blending, which spares the software renderer its per-pixel blend.
  if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRectF(renderer_, &area);
  if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawVideoCall(const VideoDraw& video, const ViewTransform& view) {
  const VideoFrame* frame = video.frame.get();
  // The upload below reads width * height * 4 bytes, so a frame with a shorter buffer is skipped.
  if (!frame || frame->width <= 0 || frame->height <= 0 ||
      frame->rgba.size() < static_cast<std::size_t>(frame->width) * static_cast<std::size_t>(frame->height) * 4) {
    return;
  }
  // One texture serves successive frames and is remade only when the size changes.
  if (!video_.texture || video_.width != frame->width || video_.height != frame->height) {
    if (video_.texture) SDL_DestroyTexture(video_.texture);
    video_ = {};
    // RGBA bytes in memory order, whatever the machine's endianness.
    video_.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame->width,
                                       frame->height);
    if (!video_.texture) {
      WarnOnce("video texture", std::string("Renderer: no texture for the video: ") + SDL_GetError());
      return;
    }
    video_.width = frame->width;
    video_.height = frame->height;
    SDL_SetTextureBlendMode(video_.texture, SDL_BLENDMODE_BLEND);
  }
  // The serial tells a new picture from one shown again, which needs no upload. `uploaded` covers
  // a fresh texture, whose reset serial could happen to match the frame's.
  if (!video_.uploaded || video_.serial != frame->serial) {
    SDL_UpdateTexture(video_.texture, nullptr, frame->rgba.data(), frame->width * 4);
    video_.serial = frame->serial;
    video_.uploaded = true;
  }
  const Vec2 a = view.ToPixels(video.min, Viewport());
  const Vec2 b = view.ToPixels(video.max, Viewport());
  const Vec2 corners[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
  DrawQuad(corners, ToSdl(video.tint), video_.texture, {0, 0, 1, 1});
}

void SdlRenderer::DrawLineCall(const LineDraw& line, const ViewTransform& view) {
  const Vec2 a = view.ToPixels(line.from, Viewport());
  const Vec2 b = view.ToPixels(line.to, Viewport());
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // A line without length has no direction to divide by; the negated test catches NaN too.
  if (!(length > 0.0f)) return;
  // Width is scaled from view units to pixels and kept to at least one, so thin lines do not
  // vanish when zoomed out.
  const float half = 0.5f * std::max(line.width * view.pixelsPerUnit, 1.0f);
  // (nx, ny) is perpendicular to the line and half its width long. From (0, 0) to (10, 0) at 4
  // pixels it is (0, 2), giving a quad from y -2 to 2.
  const float nx = -dy / length * half;
  const float ny = dx / length * half;
  const Vec2 corners[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
  DrawQuad(corners, ToSdl(line.color), nullptr, kNoTexture);
}

namespace {

// The two triangles (a, b, c) and (a, c, d) at `indices` cover the axis-aligned rectangle a-b-c-d in one colour.
bool IsSolidRect(const std::vector<SDL_Vertex>& v, const int* indices, SDL_FRect& rect) {
  // Expects the index pattern 0, 1, 2, 0, 2, 3, where the triangles share their first and third
  // corner. Any other order returns false and is drawn as ordinary triangles.
  if (indices[3] != indices[0] || indices[4] != indices[2]) return false;
  const SDL_Vertex& a = v[indices[0]];
  const SDL_Vertex& b = v[indices[1]];
  const SDL_Vertex& c = v[indices[2]];
  const SDL_Vertex& d = v[indices[5]];
  const auto same = [](SDL_Color x, SDL_Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; };
  if (!same(a.color, b.color) || !same(a.color, c.color) || !same(a.color, d.color)) return false;
  // `rows` holds when the side a-b is horizontal, `columns` when it is vertical; either way a and
  // c are opposite corners and give the rectangle. The comparison is exact, so a slightly turned
  // quad is not taken.
  const bool rows = a.position.y == b.position.y && c.position.y == d.position.y && a.position.x == d.position.x &&
                    b.position.x == c.position.x;
  const bool columns = a.position.x == b.position.x && c.position.x == d.position.x && a.position.y == d.position.y &&
                       b.position.y == c.position.y;
  if (!rows && !columns) return false;
  rect = {std::min(a.position.x, c.position.x), std::min(a.position.y, c.position.y),
          std::abs(c.position.x - a.position.x), std::abs(c.position.y - a.position.y)};
  return true;
}

}  // namespace

void SdlRenderer::DrawMeshCall(const MeshDraw& mesh, const ViewTransform& view) {
  if (mesh.indices.empty()) return;
  const std::size_t count = mesh.vertices.size();
  // Indices are checked up front because the code below uses them to read `vertices_` directly.
  // One bad index drops the whole mesh.
  if (mesh.indices.size() % 3 != 0 ||
      std::any_of(mesh.indices.begin(), mesh.indices.end(), [count](std::uint32_t i) { return i >= count; })) {
    WarnOnce("mesh", "Renderer: a mesh with an incomplete triangle or an index past its vertices is skipped");
    return;
  }
  vertices_.clear();
  // True only when all vertices have full alpha. It then lets every triangle batch skip blending,
  // as colours mixed between opaque corners stay opaque.
  bool opaque = true;
  const ViewportSize viewport = Viewport();
  for (const MeshVertex& v : mesh.vertices) {
    vertices_.push_back({ToPoint(view.ToPixels(v.position, viewport)), ToSdl(v.color), {0, 0}});
    opaque = opaque && vertices_.back().color.a == 255;
  }
  // SDL_RenderGeometry takes int indices, so the mesh's unsigned ones are copied over.
  meshIndices_.assign(mesh.indices.begin(), mesh.indices.end());
  const std::vector<int>& all = meshIndices_;
  // Solid axis-aligned rectangles (a building's wall and bands) are filled as rectangles, which a renderer
  // without a GPU does many times faster than triangles; the rest goes as triangles, in the mesh's order.
  indices_.clear();
  // Draws the triangles gathered so far and empties the batch; the vertices stay, since indices
  // refer to the whole mesh.
  const auto flush = [&] {
    if (indices_.empty()) return;
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    indices_.clear();
  };
  std::size_t i = 0;
  while (i < all.size()) {
    SDL_FRect rect;
    if (i + 6 <= all.size() && IsSolidRect(vertices_, &all[i], rect)) {
      // Earlier triangles must be drawn before the rectangle, or overlapping parts would come out
      // in the wrong order.
      flush();
      const SDL_Color c = vertices_[all[i]].color;
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      // Decided by this rectangle's own alpha, so a solid wall in a mesh with translucent parts
      // still skips blending.
      if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_RenderFillRectF(renderer_, &rect);
      if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      i += 6;
    } else {
      indices_.insert(indices_.end(), all.begin() + static_cast<std::ptrdiff_t>(i),
                      all.begin() + static_cast<std::ptrdiff_t>(i + 3));
      // Moves on by one triangle, so a rectangle may begin at any triangle and not just at every
      // second one.
      i += 3;
    }
  }
  // Triangles after the last rectangle are still waiting in the batch.
  flush();
}

void SdlRenderer::DrawTextCall(const TextDraw& text, const ViewTransform& view) {
  const Text* rendered = RenderText(text);
  if (!rendered) return;
  const Vec2 anchor = view.ToPixels(text.position, Viewport());
  // The text keeps its rendered pixel size; the view moves only the anchor and neither scales nor
  // turns the letters.
  const float w = static_cast<float>(rendered->width);
  const float h = static_cast<float>(rendered->height);
  // The anchor is the point the text is aligned to: at (100, 50), a centred and middle-aligned 40
  // x 20 text starts at (80, 40).
  const float x = text.align == TextAlign::Left ? anchor.x : text.align == TextAlign::Center ? anchor.x - w / 2 : anchor.x - w;
  const float y = text.verticalAlign == TextVerticalAlign::Top      ? anchor.y
                  : text.verticalAlign == TextVerticalAlign::Middle ? anchor.y - h / 2
                                                                    : anchor.y - h;
  const SDL_FRect area{x, y, w, h};
  drawnTexts_.push_back({text.text, text.position, {x, y}, {x + w, y + h}});
  const SDL_Color c = ToSdl(text.color);
  // Texts are rendered in white and coloured here, so one cached texture serves every colour and
  // fade.
  SDL_SetTextureColorMod(rendered->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(rendered->texture, c.a);
  SDL_RenderCopyF(renderer_, rendered->texture, nullptr, &area);
}

// --- Resources -----------------------------------------------------------------------------------------

const SdlRenderer::Frame* SdlRenderer::FindFrame(const std::string& atlas, const std::string& frame) {
  if (const auto it = images_.find(atlas); it != images_.end()) return &it->second.frame;
  std::string key = FrameKey(atlas, frame);
  if (const auto it = frames_.find(key); it != frames_.end()) return it->second ? &*it->second : nullptr;
  std::optional<Frame> found;
  const std::optional<SpriteSource> source = resolver_ ? resolver_->Resolve(atlas, frame) : std::nullopt;
  if (!source) {
    WarnOnce(key, "Renderer: no sprite \"" + atlas + "\"" + (frame.empty() ? "" : " frame \"" + frame + "\""));
  } else if (const Texture* texture = LoadTexture(source->image)) {
    // The rectangle must lie wholly within the image, otherwise the texture coordinates would run
    // past 1 and the scaled copy would read outside the kept pixels.
    const bool inside = source->width > 0 && source->height > 0 && source->x >= 0 && source->y >= 0 &&
                        source->x + source->width <= texture->width && source->y + source->height <= texture->height;
    if (!inside) {
      WarnOnce(key, "Renderer: sprite \"" + atlas + "\" frame \"" + frame + "\" lies outside its image " +
                        source->image.string());
    } else {
      const float tw = static_cast<float>(texture->width);
      const float th = static_cast<float>(texture->height);
      // Texture coordinates are fractions of the image: x 64 and width 32 in a 256-pixel image
      // give 0.25 and 0.125. The whole-pixel rectangle is kept too, for plain copies.
      found = Frame{texture->texture,
                    texture->opaque,
                    {source->x / tw, source->y / th, source->width / tw, source->height / th},
                    {source->x, source->y, source->width, source->height},
                    texture->pixels,
                    static_cast<float>(source->width),
                    static_cast<float>(source->height),
                    source->pivotX,
                    source->pivotY};
    }
  }
  // A miss is stored as well, so the resolver is not asked again each frame until
  // SetSpriteResolver clears the cache.
  const auto [it, added] = frames_.emplace(std::move(key), found);
  return it->second ? &*it->second : nullptr;
}

const SdlRenderer::Texture* SdlRenderer::LoadTexture(const std::filesystem::path& image) {
  const std::string key = image.string();
  // An entry without a value is an earlier failure: the file is not tried again until
  // ReleaseResources empties the cache.
  if (const auto it = textures_.find(key); it != textures_.end()) return it->second ? &*it->second : nullptr;
  std::optional<Texture> loaded;
  SDL_Surface* file = IMG_Load(key.c_str());
  SDL_Surface* pixels = file ? SDL_ConvertSurfaceFormat(file, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  SDL_Texture* texture = pixels ? SDL_CreateTextureFromSurface(renderer_, pixels) : nullptr;
  if (texture) {
    Texture t{texture, pixels->w, pixels->h, true, nullptr};
    // Looks for a single pixel whose alpha is below 255 and stops there. RGBA32 means byte order
    // in memory, so alpha is the fourth byte on any machine.
    for (int y = 0; y < pixels->h && t.opaque; ++y) {
      const auto* row = static_cast<const Uint8*>(pixels->pixels) + static_cast<std::ptrdiff_t>(y) * pixels->pitch;
      for (int x = 0; x < pixels->w && t.opaque; ++x) t.opaque = row[x * 4 + 3] == 255;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // The swap leaves `pixels` null, so the clean-up below skips the surface; the cache entry owns
    // it from here and ReleaseResources frees it.
    if (software_) std::swap(t.pixels, pixels);  // kept for scaled copies
    loaded = t;
  } else {
    Log::Error("Renderer: cannot load image " + key + ": " + (file ? SDL_GetError() : IMG_GetError()));
  }
  if (pixels) SDL_FreeSurface(pixels);
  if (file) SDL_FreeSurface(file);
  const auto [it, added] = textures_.emplace(key, loaded);
  return it->second ? &*it->second : nullptr;
}

TTF_Font* SdlRenderer::LoadFont(const std::string& name, int size) {
  const auto key = std::make_pair(name, size);
  if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = nullptr;
  for (const std::filesystem::path& folder : fontFolders_) {
    const std::filesystem::path file = folder / (name + ".ttf");
    std::error_code error;
    // With an error code the check does not throw, so a missing or unreadable folder is simply
    // passed over.
    if (!std::filesystem::is_regular_file(file, error)) continue;
    font = TTF_OpenFont(file.string().c_str(), size);
    if (!font) Log::Error("Renderer: cannot open font " + file.string() + ": " + TTF_GetError());
    // The first folder that has the file decides, even if the font cannot be opened; later folders
    // are not searched.
    break;
  }
  if (!font) WarnOnce("font\n" + name, "Renderer: no font \"" + name + "\" in the font folders");
  // Null is cached too, which saves a search through the folders for every text drawn in a missing
  // font.
  fonts_.emplace(key, font);
  return font;
}

// Measuring and drawing both come through here, so the default name and the size limits apply to
// both alike and measured widths match the drawn ones.
TTF_Font* SdlRenderer::TextFont(const std::string& name, int size) {
  return LoadFont(name.empty() ? std::string(kDefaultFont) : name, std::clamp(size, 1, kLargestTextSize));
}

TextExtent SdlRenderer::MeasureLine(const std::string& font, int pixelSize, std::string_view line) {
  TTF_Font* ttf = TextFont(font, pixelSize);
  int width = 0;
  int height = 0;
  // SDL_ttf wants a terminated string and a view need not end in one, hence the copy. Without a
  // usable font the base class supplies the measurement.
  if (!ttf || TTF_SizeUTF8(ttf, std::string(line).c_str(), &width, &height) != 0) {
    return Renderer::MeasureLine(font, pixelSize, line);
  }
  return {static_cast<float>(width), static_cast<float>(height)};
}

float SdlRenderer::LineSkip(const std::string& font, int pixelSize) {
  TTF_Font* ttf = TextFont(font, pixelSize);
  return ttf ? static_cast<float>(TTF_FontLineSkip(ttf)) : Renderer::LineSkip(font, pixelSize);
}

const SdlRenderer::Text* SdlRenderer::RenderText(const TextDraw& text) {
  if (text.text.empty()) return nullptr;
  const int size = std::clamp(static_cast<int>(std::lround(text.size)), 1, kLargestTextSize);
  const std::string font = text.font.empty() ? std::string(kDefaultFont) : text.font;
  const int wrap = std::max(0, static_cast<int>(std::lround(text.wrapWidth)));
  // Holds all that shapes the rendered picture; colour is left out because it is applied when
  // drawing. The text comes last, so line breaks inside it cannot be mistaken for separators.
  std::string key = font + '\n' + std::to_string(size) + '\n' + std::to_string(wrap) + '\n' +
                    std::to_string(static_cast<int>(text.align)) + '\n' + text.text;
  if (const auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = frameNumber_;
    return &it->second;
  }
  TTF_Font* ttf = TextFont(font, size);
  if (!ttf) return nullptr;
  // Wrapped lines line up as the text is aligned.
  TTF_SetFontWrappedAlign(ttf, text.align == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                               : text.align == TextAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                 : TTF_WRAPPED_ALIGN_RIGHT);
  // A wrap width of 0 makes SDL_ttf break only at line breaks in the text.
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(ttf, text.text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
  if (!surface) {
    WarnOnce("text\n" + key, std::string("Renderer: cannot render a text: ") + TTF_GetError());
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  // The size is taken from the surface before it is freed.
  Text rendered{texture, surface->w, surface->h, frameNumber_};
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return &texts_.emplace(std::move(key), rendered).first->second;
}

namespace {

// Destroys the textures of a cache's entries last used more than `frames` frames before `now`.
template <class Cache>
void DropUnusedSince(Cache& cache, std::uint64_t now, std::uint64_t frames) {
  for (auto it = cache.begin(); it != cache.end();) {
    // With `frames` 60, an entry last used in frame 10 stays through frame 70 and goes in 71.
    // Adding on the left avoids `now - frames`, which would wrap round in the first frames since
    // the numbers are unsigned.
    if (it->second.lastUsed + frames < now) {
      SDL_DestroyTexture(it->second.texture);
      // `erase` returns the next entry, so the loop advances itself only when nothing was removed.
      it = cache.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

// Runs after all calls are drawn, when no drawing method still holds a pointer into these caches.
void SdlRenderer::DropStaleTexts() {
  DropUnusedSince(scaled_, frameNumber_, kTextCacheFrames);
  DropUnusedSince(texts_, frameNumber_, kTextCacheFrames);
}

}  // namespace freerun::engine
