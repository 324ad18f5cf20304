#pragma once
// The SDL back end's drawing: presents a frame's draw calls through an SDL_Renderer, in the order
// SortForPresentation gives. Sprites and meshes go through SDL_RenderGeometry (so a sprite can take any affine
// placement, skew included), images load through SDL2_image and text through SDL2_ttf.
//
// - Sprites: the resolver names each frame's image and rectangle; images are loaded once and kept, and an
//   atlas or frame the resolver does not know is logged once and skipped. An image without transparent pixels,
//   drawn untinted, is drawn without blending: the same picture, many times faster without a GPU.
// - Text: fonts are TrueType files looked up by name ("DejaVuSans" -> DejaVuSans.ttf) in the font folders;
//   each distinct text, font and size is rendered to a texture once and reused, tinted per call. A text
//   unused for kTextCacheFrames frames is dropped, so changing texts (a counter) do not pile up.
//
// The same drawing serves a window (SdlWindowRenderer) and an offscreen surface (SdlOffscreenRenderer).

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <tuple>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/devices/recording_renderer.h"
#include "engine/sdl/sprite_source.h"

typedef struct _TTF_Font TTF_Font;

namespace freerun::engine {

// Keeps SDL2_image (PNG) and SDL2_ttf started while any holder lives.
class SdlMediaLibraries {
 public:
  SdlMediaLibraries();
  ~SdlMediaLibraries();
  SdlMediaLibraries(const SdlMediaLibraries&) = delete;
  SdlMediaLibraries& operator=(const SdlMediaLibraries&) = delete;
};

class SdlRenderer : public RecordingRenderer {
 public:
  static constexpr std::uint64_t kTextCacheFrames = 120;
  // A renderer without a GPU keeps a copy of each large picture scaled to the size it is drawn at, while it
  // is drawn at that size (a level's zoom seldom changes): copying rows is many times faster than scaling
  // them every frame. Only pictures of at least the first size in pixels are kept, none over the second.
  static constexpr int kScaledCopyMinPixels = 128 * 128;
  static constexpr int kScaledCopyMaxPixels = 4096 * 2048;
  static constexpr std::string_view kDefaultFont = "DejaVuSans";
  static constexpr int kLargestTextSize = 512;  ///< pixels; larger texts are drawn at this size

  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // The texture is made at once (and the previous picture's freed), unless it is the image the name already
  // has; it is drawn without scaled copies.
  void SetImage(const std::string& name, std::shared_ptr<const PixelImage> image) override;

  // Not owned; must outlive the renderer. Without one no sprite is drawn.
  void SetSpriteResolver(SpriteSourceResolver* resolver);
  // Searched in order for "<font>.ttf"; the default is Debian's DejaVu folder.
  void SetFontFolders(std::vector<std::filesystem::path> folders);
  void SetClearColor(Rgba color) { clearColor_ = color; }

  // Measured with the font files the texts are drawn with; a font that is not found is estimated as the base
  // renderer does.
  TextExtent MeasureLine(const std::string& font, int pixelSize, std::string_view line) override;
  float LineSkip(const std::string& font, int pixelSize) override;

  // A text drawn in the last frame: its UTF-8, where its block was placed (TextDraw::position) and the
  // window pixels its rendered block covered.
  struct DrawnText {
    std::string text;
    Vec2 position;
    Vec2 min;  ///< top-left pixel corner
    Vec2 max;  ///< bottom-right pixel corner
  };
  const std::vector<DrawnText>& LastFrameTexts() const { return drawnTexts_; }

  // Texts rendered and kept for reuse (for tests of the cache).
  std::size_t CachedTextCount() const { return texts_.size(); }
  // Scaled copies of pictures kept (for tests of the cache).
  std::size_t ScaledCopyCount() const { return scaled_.size(); }

 protected:
  // Draws with `renderer` at the drawable size `viewport` (the logical size of a window).
  SdlRenderer(SDL_Renderer* renderer, ViewportSize viewport);
  // Frees every texture and font; the derived class calls it before it destroys the SDL renderer.
  void ReleaseResources();
  virtual void Present() {}
  SDL_Renderer* Sdl() const { return renderer_; }

 private:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;  ///< no pixel of the image is transparent
    SDL_Surface* pixels = nullptr;  ///< its pixels, kept by a renderer without a GPU for scaled copies
  };
  struct Frame {
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    SDL_FRect uv;  ///< the frame's rectangle in texture coordinates (0..1)
    SDL_Rect source;  ///< the same in texture pixels
    SDL_Surface* pixels = nullptr;  ///< the texture's pixels, when kept
    float width = 0;
    float height = 0;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
  };
  struct Text {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t lastUsed = 0;
  };
  // The one streaming texture of the video now drawn, and the picture it holds.
  struct VideoTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t serial = 0;
    bool uploaded = false;
  };
  struct ScaledCopy {
    SDL_Texture* texture = nullptr;
    std::uint64_t lastUsed = 0;
  };

  // Draws the frame's calls over the clear colour, then presents (a window) or keeps the pixels (offscreen).
  void PresentCalls(std::vector<DrawCall>& calls) override;
  void Execute(const DrawCall& call);
  void DrawSpriteCall(const SpriteDraw& sprite, const ViewTransform& view);
  void DrawRectCall(const RectDraw& rect, const ViewTransform& view);
  void DrawLineCall(const LineDraw& line, const ViewTransform& view);
  void DrawMeshCall(const MeshDraw& mesh, const ViewTransform& view);
  void DrawTextCall(const TextDraw& text, const ViewTransform& view);
  // Uploads a new picture into the video's streaming texture, then draws it.
  void DrawVideoCall(const VideoDraw& video, const ViewTransform& view);
  // Two triangles over four corners (top-left, top-right, bottom-right, bottom-left) in pixels.
  void DrawQuad(const Vec2 (&corners)[4], SDL_Color color, SDL_Texture* texture, const SDL_FRect& uv);

  const Frame* FindFrame(const std::string& atlas, const std::string& frame);
  const Texture* LoadTexture(const std::filesystem::path& image);
  TTF_Font* LoadFont(const std::string& name, int size);
  // The font a text is drawn with: `name`, or the default font when it is empty.
  TTF_Font* TextFont(const std::string& name, int size);
  // Narrows a copy of `source` onto `area` (window pixels) to the part inside the viewport, in `source` and
  // `target`; false when nothing of it shows.
  bool ClipToViewport(const SDL_FRect& area, SDL_Rect& source, SDL_FRect& target) const;
  // The frame scaled to width x height, made on first use; none where no copy is kept.
  SDL_Texture* ScaledCopyOf(const Frame& frame, int width, int height);
  const Text* RenderText(const TextDraw& text);
  // Drops the texts and scaled copies not used for kTextCacheFrames frames.
  void DropStaleTexts();
  // Logs `message` the first time `key` comes up.
  void WarnOnce(const std::string& key, const std::string& message);

  VideoTexture video_;
  SdlMediaLibraries libraries_;
  SDL_Renderer* renderer_;
  Rgba clearColor_{0, 0, 0, 1};
  SpriteSourceResolver* resolver_ = nullptr;
  std::vector<std::filesystem::path> fontFolders_;
  std::uint64_t frameNumber_ = 0;
  std::vector<SDL_Vertex> vertices_;  // reused by every geometry call
  std::vector<int> indices_;
  std::vector<int> meshIndices_;
  std::map<std::string, std::optional<Frame>, std::less<>> frames_;
  // A picture made at run time: the image it was made from, its texture and its one frame.
  struct RuntimeImage {
    std::shared_ptr<const PixelImage> image;
    Frame frame;
  };
  std::map<std::string, RuntimeImage, std::less<>> images_;
  std::map<std::string, std::optional<Texture>, std::less<>> textures_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::map<std::string, Text, std::less<>> texts_;
  std::vector<DrawnText> drawnTexts_;
  bool software_ = false;
  // By texture, frame position and drawn size.
  std::map<std::tuple<SDL_Texture*, int, int, int, int>, ScaledCopy> scaled_;
  std::set<std::string, std::less<>> warned_;
};

}  // namespace freerun::engine
