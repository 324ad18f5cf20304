/*
 * Paints one picture of a clip from nothing but its time and size: nothing is kept between calls,
 * so pictures can be painted in any order. PaintScene picks the scene, whose painter lays shapes
 * from back to front, and then darkens the finished picture near the clip's end. Each shape
 * reaches the pixels through Picture::Blend, which drops what falls outside, so painters may draw
 * past the edges. Details that look random are hashed from fixed seeds instead of drawn from a
 * running generator.
 */
#include "scenes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace freerun::tools {

namespace {

using Colour = Picture::Colour;

constexpr float kPi = std::numbers::pi_v<float>;

Colour Hex(unsigned rgb, float a = 1) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

// `t` is not clamped: values outside 0 to 1 run on past either colour.
Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Colour WithAlpha(Colour c, float a) {
  c.a = a;
  return c;
}

// A small fixed generator: the same buildings, windows and sparks every time.
std::uint32_t Hash(std::uint32_t x) {
  // Each step can be undone (the multipliers are odd), so different seeds never share a hash and
  // neighbouring seeds can serve as separate draws. Zero stays zero.
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}
// From 0 up to but never reaching 1: 24 bits fit a float exactly, so the largest value does not
// round up.
float Unit(std::uint32_t seed) { return static_cast<float>(Hash(seed) & 0xFFFFFF) / static_cast<float>(0x1000000); }

const Colour kCream = Hex(0xFFE9C8);
const Colour kInk = Hex(0x1A1630);
const Colour kRim = Hex(0xF2A070);
const Colour kGold = Hex(0xFFD06A);
const Colour kWindow = Hex(0xFFC46A);

// A row of buildings `scroll` pixels along, their tops between the two heights (fractions of the picture's
// height above its bottom), lit windows at `lit` chance.
void Skyline(Picture& p, float scroll, std::uint32_t seed, Colour body, float low, float high, float lit, bool rim) {
  const float h = static_cast<float>(p.height());
  const float w = static_cast<float>(p.width());
  // Buildings are 40 to 110 pixels wide, placed from a fixed origin so that scrolling keeps them.
  float x = -std::fmod(scroll, 4000.0f);
  std::uint32_t index = 0;
  while (x < w) {
    // Buildings off the left edge are still stepped through and counted, because `index` picks the
    // width and height; starting at the first visible one would reshape the row as it scrolls.
    const float width = 40 + 70 * Unit(seed + index * 3);
    // y grows downward, hence the 1 minus: with low 0.22, high 0.4 and a draw of 0.5, the building
    // is 0.31 of the height and its top lies at 0.69 h.
    const float top = h * (1 - (low + (high - low) * Unit(seed + index * 3 + 1)));
    if (x + width > 0) {
      p.Rect(x, top, x + width - 2, h, body);
      if (rim) p.Rect(x, top, x + width - 2, top + 2, WithAlpha(kRim, 0.7f));
      for (float wy = top + 8; wy < h - 6; wy += 14) {
        for (float wx = x + 6; wx < x + width - 10; wx += 12) {
          const std::uint32_t cell = seed * 7919u + index * 131u + static_cast<std::uint32_t>(wy * 3 + wx);
          // `lit` 0 gives no windows at all, since no draw is below 0. The second draw varies the
          // opacity from 0.55 to 0.95.
          if (Unit(cell) < lit) p.Rect(wx, wy, wx + 5, wy + 7, WithAlpha(kWindow, 0.55f + 0.4f * Unit(cell + 1)));
        }
      }
    }
    x += width;
    ++index;
  }
}

// The runner as a figure of thick strokes, hips at (x, y), `phase` the running cycle (radians); `arms` up for
// the cheer. Sizes in pixels of a 360-pixel-high picture, scaled by `s`.
void Runner(Picture& p, float x, float y, float phase, float s, bool cheer) {
  const Colour body = kCream;
  const float thigh = 16 * s;
  const float shin = 16 * s;
  const float torso = 22 * s;
  const float width = 5 * s;
  for (int leg = 0; leg < 2; ++leg) {
    // Angles are measured from straight down, positive toward the right, so sin gives x and cos
    // gives y. The half turn between the legs sets them opposite each other.
    const float swing = cheer ? (leg ? 0.25f : -0.25f) : std::sin(phase + leg * kPi) * 0.9f;
    const float kx = x + std::sin(swing) * thigh;
    const float ky = y + std::cos(swing) * thigh;
    // The max lets the knee fold only backward. The 1.2 radian lead folds it mostly while the
    // thigh comes forward and straightens it as the leg pushes back.
    const float bend = cheer ? 0 : std::max(0.0f, std::sin(phase + leg * kPi + 1.2f)) * 1.1f;
    p.Line(x, y, kx, ky, width, body);
    p.Line(kx, ky, kx + std::sin(swing - bend) * shin, ky + std::cos(swing - bend) * shin, width, body);
  }
  const float lean = cheer ? 0 : 0.25f;
  const float nx = x + std::sin(lean) * torso;
  const float ny = y - std::cos(lean) * torso;
  p.Line(x, y, nx, ny, width + 1, body);
  p.Disc(nx + 2 * s, ny - 8 * s, 6.5f * s, body);
  for (int arm = 0; arm < 2; ++arm) {
    if (cheer) {
      const float side = arm ? 1.0f : -1.0f;
      p.Line(nx, ny + 3 * s, nx + side * 10 * s, ny - 8 * s, width, body);
      p.Line(nx + side * 10 * s, ny - 8 * s, nx + side * 13 * s, ny - 22 * s, width, body);
    } else {
      // The extra half turn swings each arm against the leg of the same number.
      const float swing = std::sin(phase + arm * kPi + kPi) * 0.8f;
      const float ex = nx + std::sin(swing) * 12 * s;
      const float ey = ny + 3 * s + std::cos(swing) * 12 * s;
      p.Line(nx, ny + 3 * s, ex, ey, width - 1, body);
      p.Line(ex, ey, ex + 9 * s, ey - 4 * s, width - 1, body);
    }
  }
}

// The intro: sunset over three layers of town; the runner crosses the near roofs and clears a gap.
void Rooftops(double seconds, Picture& p) {
  const float t = static_cast<float>(seconds);
  const float w = static_cast<float>(p.width());
  const float h = static_cast<float>(p.height());
  const float s = h / 360.0f;
  p.Gradient(0, h * 0.75f, Hex(0x2A1E48), Hex(0xF08A4B));
  // Carries the gradient's last colour to the bottom, so gaps between buildings show sky and not
  // the black a picture starts with.
  p.Rect(0, h * 0.75f, w, h, Hex(0xF08A4B));
  const float sunY = h * (0.5f + 0.03f * t);
  // The glow is a stack of faint discs: at s = 1 there are 14, with radii from 90 down to 38. Near
  // the sun all of them overlap, adding up to about 51% gold (1 - 0.95^14), and the glow thins
  // outward.
  for (float r = 90 * s; r > 34 * s; r -= 4 * s) p.Disc(w * 0.68f, sunY, r, WithAlpha(kGold, 0.05f));
  p.Disc(w * 0.68f, sunY, 34 * s, kGold);
  // Farther layers scroll more slowly (18, 45, then 170 pixels a second at s = 1) and stand
  // taller, so they show above the nearer ones painted over them.
  Skyline(p, t * 18 * s, 11, Hex(0x5A4680), 0.32f, 0.5f, 0.0f, false);
  Skyline(p, t * 45 * s, 23, Hex(0x3A2C5C), 0.22f, 0.4f, 0.18f, true);
  // The near roofs: the camera follows the runner, who runs 170 pixels a second and meets the gap at 1.9 s.
  const float speed = 170 * s;
  const float runner = 0.3f * w;
  const float camera = t * speed;
  const float roof = h * 0.8f;
  // Roof positions are along the town; subtracting `camera` gives picture x. At 640 x 360 the gap
  // starts at 192 + 323 = 515, and at 1.9 s the camera is at 323, which puts the edge at 192,
  // under the runner.
  const float gapStart = runner + 1.9f * speed;
  const float gapEnd = gapStart + 90 * s;
  const auto roofPiece = [&](float from, float to) {
    p.Rect(from - camera, roof, to - camera, h, kInk);
    p.Rect(from - camera, roof, to - camera, roof + 3 * s, WithAlpha(kRim, 0.9f));
  };
  roofPiece(-100, gapStart);
  roofPiece(gapEnd, gapEnd + 4000);
  // Hips 30 pixels above the roof; over the gap a jump, from 0.25 s before it to 0.25 s after.
  const float jumpStart = 1.9f - 0.25f;
  // `s` cancels out, so the jump lasts 90 / 170 + 0.5 = 1.03 s at any picture size.
  const float jumpLength = 90 * s / speed + 0.5f;
  float lift = 0;
  if (t > jumpStart && t < jumpStart + jumpLength) {
    const float u = (t - jumpStart) / jumpLength;
    // A parabola that is 0 at both ends, so take-off and landing don't jerk, and peaks at 70 * s
    // halfway.
    lift = 4 * u * (1 - u) * 70 * s;
  }
  // 32 * s is thigh plus shin, so a straight leg just reaches the roof.
  Runner(p, runner, roof - 32 * s - lift, t * 11.0f, s, false);
}

// The end: night, stars, the tower with the runner on top, fireworks bursting in turn.
void Fireworks(double seconds, Picture& p) {
  const float t = static_cast<float>(seconds);
  const float w = static_cast<float>(p.width());
  const float h = static_cast<float>(p.height());
  const float s = h / 360.0f;
  p.Gradient(0, h, Hex(0x0C0A1E), Hex(0x3A2A5C));
  for (std::uint32_t i = 0; i < 90; ++i) {
    // Each star has its own speed (2 to 5 radians a second) and starting point, so they don't
    // blink together. Five seeds are set aside per star.
    const float twinkle = 0.5f + 0.5f * std::sin(t * (2 + 3 * Unit(i * 5 + 2)) + 6 * Unit(i * 5 + 3));
    p.Disc(w * Unit(i * 5), h * 0.7f * Unit(i * 5 + 1), 1.2f * s, WithAlpha(kCream, 0.3f + 0.6f * twinkle));
  }
  Skyline(p, 0, 37, Hex(0x2E2447), 0.12f, 0.3f, 0.25f, false);
  // The tower, and the runner on its top.
  const float cx = w * 0.5f;
  const float top = h * 0.42f;
  p.Rect(cx - 46 * s, top, cx + 46 * s, h, kInk);
  p.Rect(cx - 52 * s, top - 6 * s, cx + 52 * s, top + 2 * s, kInk);
  p.Line(cx + 30 * s, top - 6 * s, cx + 30 * s, top - 60 * s, 3 * s, kInk);
  p.Disc(cx + 30 * s, top - 60 * s, 3 * s, WithAlpha(Hex(0xE0533C), 0.5f + 0.5f * std::sin(t * 6)));
  for (float wy = top + 14 * s; wy < h; wy += 22 * s) {
    for (float wx = cx - 36 * s; wx < cx + 30 * s; wx += 18 * s) {
      // Seeded by position, which holds because the tower never moves: the same windows stay lit
      // in every picture.
      if (Unit(static_cast<std::uint32_t>(wx * 7 + wy * 13)) < 0.4f) p.Rect(wx, wy, wx + 8 * s, wy + 11 * s, WithAlpha(kWindow, 0.7f));
    }
  }
  // 38 is the 6 of the slab on the tower plus the 32 of the legs.
  Runner(p, cx, top - 38 * s, 0, s, true);
  // Bursts: each rises for 0.4 s, then 28 sparks fly out and fade over 1.4 s.
  struct Burst {
    // `at` is the launch in seconds; x and y are where it bursts, as fractions of the picture.
    float at, x, y;
    Colour colour;
  };
  // A burst lasts 0.4 + 1.4 = 1.8 s, so neighbours overlap; the last is gone at 5.2 s.
  const Burst bursts[] = {{0.3f, 0.25f, 0.22f, kGold},      {1.0f, 0.74f, 0.18f, Hex(0xE0533C)},
                          {1.7f, 0.42f, 0.12f, Hex(0xB48CFF)}, {2.3f, 0.82f, 0.3f, kGold},
                          {2.9f, 0.18f, 0.15f, Hex(0x9BE38A)}, {3.4f, 0.6f, 0.1f, Hex(0xE0533C)}};
  for (const Burst& b : bursts) {
    const float bx = w * b.x;
    const float by = h * b.y;
    const float since = t - b.at;
    if (since < 0) continue;
    if (since < 0.4f) {
      const float u = since / 0.4f;
      p.Disc(bx, h - (h - by) * u, 2.5f * s, WithAlpha(kCream, 0.9f));
      continue;
    }
    const float age = since - 0.4f;
    if (age > 1.4f) continue;
    const float fade = 1 - age / 1.4f;
    for (int i = 0; i < 28; ++i) {
      const float angle = 2 * kPi * static_cast<float>(i) / 28;
      // The launch time shifts the seeds by about 50 or more between bursts, beyond the 28 each
      // uses, so no two share a pattern. Sparks shoot out fast and slow down: about 53% of the
      // reach after 0.25 s.
      const float reach = (60 + 20 * Unit(static_cast<std::uint32_t>(i) + static_cast<std::uint32_t>(b.at * 100))) * s *
                          (1 - std::exp(-3 * age));
      const float fall = 18 * s * age * age;
      p.Disc(bx + std::cos(angle) * reach, by + std::sin(angle) * reach + fall, 2.2f * s, WithAlpha(b.colour, fade));
    }
    if (age < 0.15f) p.Disc(bx, by, 14 * s * (1 - age / 0.15f), WithAlpha(kCream, 0.8f));
  }
}

}  // namespace

Picture::Picture(int width, int height)
    : width_(width), height_(height), rgba_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0) {
  // Opaque black to begin with. Blend and Dim leave alpha alone, so it stays 255.
  for (std::size_t i = 3; i < rgba_.size(); i += 4) rgba_[i] = 255;
}

// Mixes over what is there: white at opacity 0.5 on black gives 127.5, rounded to 128.
void Picture::Blend(int x, int y, Colour c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0) return;
  std::uint8_t* px = &rgba_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
  const float channels[3] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i) {
    const float mixed = channels[i] * 255.0f * a + static_cast<float>(px[i]) * (1 - a);
    px[i] = static_cast<std::uint8_t>(std::clamp(std::lround(mixed), 0L, 255L));
  }
}

// Edges widen to whole pixels without softening: x from 10.6 to 12.2 fills 10, 11 and 12. The
// loops are clipped first, so very long roofs cost only their visible part.
void Picture::Rect(float x0, float y0, float x1, float y1, Colour c) {
  for (int y = std::max(0, static_cast<int>(y0)); y < std::min(height_, static_cast<int>(std::ceil(y1))); ++y) {
    for (int x = std::max(0, static_cast<int>(x0)); x < std::min(width_, static_cast<int>(std::ceil(x1))); ++x) {
      Blend(x, y, c);
    }
  }
}

void Picture::Gradient(float y0, float y1, Colour top, Colour bottom) {
  for (int y = std::max(0, static_cast<int>(y0)); y < std::min(height_, static_cast<int>(std::ceil(y1))); ++y) {
    // Sampled at the row's centre; the minimum avoids dividing by zero when y0 equals y1.
    const Colour c = Mix(top, bottom, (static_cast<float>(y) + 0.5f - y0) / std::max(1e-6f, y1 - y0));
    for (int x = 0; x < width_; ++x) Blend(x, y, c);
  }
}

void Picture::Disc(float cx, float cy, float r, Colour c) {
  for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y) {
    for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
      // The edge fades over one pixel: for r = 10, a pixel centre 9.5 away is fully covered, 10 is
      // half, 10.5 is none.
      Blend(x, y, c, std::clamp(r - d + 0.5f, 0.0f, 1.0f));
    }
  }
}

void Picture::Line(float x0, float y0, float x1, float y1, float width, Colour c) {
  const float lx = x1 - x0;
  const float ly = y1 - y0;
  // Keeps the division below defined when both ends coincide; the line then becomes a dot.
  const float length2 = std::max(lx * lx + ly * ly, 1e-9f);
  const float pad = width / 2 + 1;
  for (int y = static_cast<int>(std::min(y0, y1) - pad); y <= static_cast<int>(std::max(y0, y1) + pad); ++y) {
    for (int x = static_cast<int>(std::min(x0, x1) - pad); x <= static_cast<int>(std::max(x0, x1) + pad); ++x) {
      const float px = static_cast<float>(x) + 0.5f - x0;
      const float py = static_cast<float>(y) + 0.5f - y0;
      // The nearest point along the line, held between its ends. This rounds the ends, so limbs
      // join without notches.
      const float u = std::clamp((px * lx + py * ly) / length2, 0.0f, 1.0f);
      const float d = std::hypot(px - u * lx, py - u * ly);
      Blend(x, y, c, std::clamp(width / 2 - d + 0.5f, 0.0f, 1.0f));
    }
  }
}

void Picture::Dim(float amount) {
  const float keep = 1 - std::clamp(amount, 0.0f, 1.0f);
  for (std::size_t i = 0; i < rgba_.size(); i += 4) {
    for (int c = 0; c < 3; ++c) rgba_[i + c] = static_cast<std::uint8_t>(static_cast<float>(rgba_[i + c]) * keep);
  }
}

bool IsScene(const std::string& scene) { return scene == "rooftops" || scene == "fireworks"; }

// A name IsScene rejects paints no shapes; a new scene must be added in both functions.
void PaintScene(const std::string& scene, double seconds, double length, Picture& picture) {
  if (scene == "rooftops") Rooftops(seconds, picture);
  if (scene == "fireworks") Fireworks(seconds, picture);
  constexpr double kFadeSeconds = 0.5;
  // In a 6 s clip, the picture at 5.75 s is dimmed by half. A clip shorter than the fade starts
  // already darkened.
  if (seconds > length - kFadeSeconds) picture.Dim(static_cast<float>((seconds - (length - kFadeSeconds)) / kFadeSeconds));
}

}  // namespace freerun::tools
