// Pictures made at run time: the size a file's header gives, the SDL codec, and the SDL renderer drawing a
// picture it was handed (checked in the offscreen target; no display needed).

#include <gtest/gtest.h>

#include <memory>

#include "engine/devices/image.h"
#include "engine/sdl/sdl_image_codec.h"
#include "engine/sdl/sdl_offscreen_renderer.h"

namespace freerun::engine {
namespace {

// A `width` x `height` picture, red in its left half and blue in its right, opaque.
PixelImage Halves(int width, int height) {
  PixelImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      p[0] = x < width / 2 ? 255 : 0;
      p[2] = x < width / 2 ? 0 : 255;
      p[3] = 255;
    }
  }
  return image;
}

std::vector<std::uint8_t> Png(const PixelImage& image) {
  std::string error;
  const std::optional<std::vector<std::uint8_t>> png = SdlImageCodec().EncodePng(image, error);
  EXPECT_TRUE(png) << error;
  return png.value_or(std::vector<std::uint8_t>{});
}

// A JPEG's start: SOI, an APP0 segment to skip, then a baseline frame header of `width` x `height`.
std::vector<std::uint8_t> JpegStart(int width, int height) {
  std::vector<std::uint8_t> bytes{0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10};
  bytes.insert(bytes.end(), 14, 0);
  const std::vector<std::uint8_t> frame{0xff, 0xc0, 0x00, 0x11, 0x08, static_cast<std::uint8_t>(height >> 8),
                                        static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(width >> 8),
                                        static_cast<std::uint8_t>(width)};
  bytes.insert(bytes.end(), frame.begin(), frame.end());
  return bytes;
}

TEST(ImageHeader, TellsTheFormatAndSizeOfPngAndJpegAndNothingElse) {
  const std::vector<std::uint8_t> png = Png(Halves(6, 3));
  std::vector<std::uint8_t> huge = png;
  huge[16] = huge[17] = 0;  // the width's top bytes: 0x0000FFFF wide
  huge[18] = huge[19] = 0xff;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::optional<ImageHeader> header;
  };
  const Case cases[] = {
      {"png", png, ImageHeader{ImageFormat::Png, 6, 3}},
      {"png announcing 65535 wide", huge, ImageHeader{ImageFormat::Png, 65535, 3}},
      {"png cut before its size", std::vector<std::uint8_t>(png.begin(), png.begin() + 20), std::nullopt},
      {"jpeg", JpegStart(512, 256), ImageHeader{ImageFormat::Jpeg, 512, 256}},
      {"jpeg without a frame", std::vector<std::uint8_t>{0xff, 0xd8, 0xff, 0xd9}, std::nullopt},
      {"text", std::vector<std::uint8_t>{'<', 'x', 'm', 'l', '>'}, std::nullopt},
      {"nothing", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<ImageHeader> header = ReadImageHeader(c.bytes);
    ASSERT_EQ(header.has_value(), c.header.has_value()) << c.what;
    if (!header) continue;
    EXPECT_EQ(header->format, c.header->format) << c.what;
    EXPECT_EQ(header->width, c.header->width) << c.what;
    EXPECT_EQ(header->height, c.header->height) << c.what;
  }
}

TEST(SdlImageCodec, APictureSurvivesEncodingAndDecoding) {
  const PixelImage picture = Halves(8, 4);
  std::string error;
  const std::optional<PixelImage> back = SdlImageCodec().Decode(Png(picture), 64, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, 8);
  EXPECT_EQ(back->height, 4);
  EXPECT_EQ(back->rgba, picture.rgba);
}

TEST(SdlImageCodec, RefusesPicturesOverTheSideLimitAndFilesThatAreNoPictures) {
  const SdlImageCodec codec;
  std::string error;
  EXPECT_TRUE(codec.Decode(Png(Halves(64, 8)), 64, error)) << "at the limit";
  EXPECT_FALSE(codec.Decode(Png(Halves(65, 8)), 64, error));
  EXPECT_NE(error.find("65 x 8"), std::string::npos) << error;
  // A header that announces a picture of 65535 x 65535 is refused before decoding could take the memory.
  std::vector<std::uint8_t> bomb = Png(Halves(2, 2));
  for (const int at : {16, 20}) {
    bomb[at] = bomb[at + 1] = 0;
    bomb[at + 2] = bomb[at + 3] = 0xff;
  }
  EXPECT_FALSE(codec.Decode(bomb, 2048, error));
  EXPECT_NE(error.find("65535 x 65535"), std::string::npos) << error;
  const std::string text = "<Config/>";
  EXPECT_FALSE(codec.Decode(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 2048, error));
  EXPECT_NE(error.find("not a PNG or JPEG"), std::string::npos) << error;
  // A PNG whose pixel data is cut off decodes to nothing.
  std::vector<std::uint8_t> cut = Png(Halves(16, 16));
  cut.resize(40);
  EXPECT_FALSE(codec.Decode(cut, 2048, error));
}

TEST(SdlRendererImages, DrawsAPictureItWasHandedAndForgetsItWhenTold) {
  std::string error;
  std::unique_ptr<SdlOffscreenRenderer> target = SdlOffscreenRenderer::Create({40, 20}, error);
  ASSERT_TRUE(target) << error;
  const auto draw = [&] {
    target->BeginFrame();
    SpriteDraw sprite;
    sprite.atlas = "banner";
    sprite.center = {20, 10};
    sprite.width = 40;
    sprite.height = 20;
    target->DrawSprite(sprite);
    target->EndFrame();
  };
  target->SetImage("banner", std::make_shared<const PixelImage>(Halves(4, 2)));
  draw();
  EXPECT_EQ(*target->PixelAt(5, 10), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(*target->PixelAt(35, 10), (Pixel{0, 0, 255, 255}));
  // Another picture under the same name replaces it.
  PixelImage green = Halves(4, 2);
  for (std::size_t i = 0; i < green.rgba.size(); i += 4) green.rgba[i] = 0, green.rgba[i + 1] = 255, green.rgba[i + 2] = 0;
  target->SetImage("banner", std::make_shared<const PixelImage>(green));
  draw();
  EXPECT_EQ(*target->PixelAt(5, 10), (Pixel{0, 255, 0, 255}));
  target->SetImage("banner", nullptr);
  draw();
  EXPECT_EQ(*target->PixelAt(5, 10), (Pixel{0, 0, 0, 255})) << "forgotten: nothing drawn";
}

}  // namespace
}  // namespace freerun::engine
