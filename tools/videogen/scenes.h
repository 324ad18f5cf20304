#pragma once
// The pictures of the game's two clips, painted from shapes at any time of the clip, in the city's dusk
// palette: "rooftops" (the intro: the runner crosses the roofs at sunset and clears a gap, the town scrolling
// by in three layers) and "fireworks" (the end: the runner stands on the tower at night, arms up, while
// fireworks burst over the city). The last half second of each fades to black.

#include <cstdint>
#include <string>
#include <vector>

namespace freerun::tools {

// RGBA pixels, painted source-over.
class Picture {
 public:
  Picture(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& rgba() const { return rgba_; }

  struct Colour {
    float r = 0, g = 0, b = 0, a = 1;  ///< 0 to 1
  };
  void Blend(int x, int y, Colour c, float coverage = 1);
  void Rect(float x0, float y0, float x1, float y1, Colour c);
  // Rows from y0 to y1 going from `top` to `bottom`.
  void Gradient(float y0, float y1, Colour top, Colour bottom);
  void Disc(float cx, float cy, float r, Colour c);
  void Line(float x0, float y0, float x1, float y1, float width, Colour c);
  // Darkens everything toward black by `amount` (0 to 1).
  void Dim(float amount);

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> rgba_;
};

// Whether the scene exists.
bool IsScene(const std::string& scene);
// The scene at `seconds` of a clip `length` seconds long.
void PaintScene(const std::string& scene, double seconds, double length, Picture& picture);

}  // namespace freerun::tools
