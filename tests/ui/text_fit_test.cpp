// Fitting a text into its box: smaller until it fits, down to the least size; lines broken only between
// words; and the label that draws what the fit gives. Measured with the headless renderer's estimate (each
// character 0.6 of the size wide, a line 1.17 of it tall, rounded up), so the numbers can be worked by hand.

#include <gtest/gtest.h>

#include <variant>

#include "engine/headless/headless_renderer.h"
#include "ui/framework/graphic.h"
#include "ui/framework/text_fit.h"
#include "ui/framework/ui_root.h"
#include "ui_test_support.h"

namespace freerun::uikit {
namespace {

struct FitCase {
  const char* name;
  const char* text;
  int largest;
  int least;
  float boxWidth;
  float boxHeight;
  bool wrap;
  const char* fittedText;
  int fittedSize;
  bool fits;
};

class FitTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTable, TheTextTakesTheLargestSizeAtWhichItsLinesFit) {
  const FitCase& c = GetParam();
  engine::HeadlessRenderer measure;
  const FittedText fitted = FitText(measure, {c.text, "DejaVuSans-Bold", c.largest, c.least, c.boxWidth, c.boxHeight, c.wrap});
  EXPECT_EQ(fitted.text, c.fittedText);
  EXPECT_EQ(fitted.size, c.fittedSize);
  EXPECT_EQ(fitted.fits, c.fits);
  const engine::TextExtent block = measure.MeasureBlock("DejaVuSans-Bold", fitted.size, fitted.text);
  EXPECT_EQ(fitted.width, block.width);
  EXPECT_EQ(fitted.height, block.height);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FitTable,
    ::testing::Values(
        // 6 x 12 = 72 of 100, 24 of 30 tall.
        FitCase{"a_text_that_fits_keeps_its_size", "Hunter", 20, 10, 100, 30, true, "Hunter", 20, true},
        // 10 characters: 120 at 20; at 16 they take 96.
        FitCase{"a_line_too_wide_is_made_smaller", "Geschichte", 20, 10, 100, 30, false, "Geschichte", 16, true},
        // A word is never broken: the wrapping text shrinks like the single line.
        FitCase{"a_word_wider_than_the_box_shrinks_not_breaks", "Geschichte", 20, 10, 100, 100, true, "Geschichte", 16,
                true},
        // "aa bb" is 30 wide at 10, "aa bb cc" 48.
        FitCase{"lines_break_at_the_spaces_between_words", "aa bb cc", 10, 10, 30, 100, true, "aa bb\ncc", 10, true},
        // At 10 and 9 two lines are 24 and 22 tall; at 8, 20.
        FitCase{"a_block_too_tall_is_made_smaller", "aa bb cc dd", 10, 5, 30, 20, true, "aa bb\ncc dd", 8, true},
        // At 10 the word is 60 wide; it stays at the least size and says it does not fit.
        FitCase{"at_the_least_size_it_stops_and_tells", "Geschichte", 20, 10, 50, 30, true, "Geschichte", 10, false},
        FitCase{"the_text_s_own_line_breaks_stay", "ab\ncd", 10, 10, 100, 100, false, "ab\ncd", 10, true},
        // Each paragraph wraps on its own; its first line keeps as many words as fit.
        FitCase{"paragraphs_wrap_on_their_own", "aa bb cc\ndd", 10, 10, 30, 100, true, "aa bb\ncc\ndd", 10, true},
        FitCase{"an_empty_text_fits", "", 10, 10, 0, 100, true, "", 10, true}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

class LabelFitTest : public ui_testing::UiTest {
 protected:
  Label& MakeLabel(const char* value, engine::Vec2 size, float fontSize) {
    engine::Object& object = engine_->CreateObject("Caption", root_->ScreensParent);
    object.AddComponent<RectTransform>().Place({0.5f, 0.5f}, size);
    Label& label = object.AddComponent<Label>();
    label.text = value;
    label.fontSize = fontSize;
    return label;
  }
  const engine::TextDraw& DrawnText() {
    renderer_.BeginFrame();
    root_->Draw(renderer_);
    renderer_.EndFrame();
    for (const engine::DrawCall& call : renderer_.LastFrame()) {
      if (const auto* text = std::get_if<engine::TextDraw>(&call.command)) return *text;
    }
    static const engine::TextDraw none;
    ADD_FAILURE() << "no text drawn";
    return none;
  }
  engine::HeadlessRenderer renderer_{{1920, 1080}};
};

TEST_F(LabelFitTest, ALabelDrawsItsTextFittedToItsBoxInWindowPixels) {
  root_->UpdateCanvasScaler({1920, 1080});
  // 80 x 60 reference units are 120 x 90 pixels; 20 units are 30 pixels, at which "aa bb cc" is 144 wide and
  // two lines 72 tall.
  Label& label = MakeLabel("aa bb cc", {80, 60}, 20);
  const engine::TextDraw& text = DrawnText();
  EXPECT_EQ(text.text, "aa bb\ncc");
  EXPECT_EQ(text.size, 30);
  EXPECT_EQ(text.wrapWidth, 0) << "the renderer breaks no lines of its own";
  EXPECT_FLOAT_EQ(text.position.x, 960);
  EXPECT_FLOAT_EQ(text.position.y, 540);
  // Without wrapping the one line shrinks to 120 pixels: 8 characters of 15 (at 25 pixels).
  label.wrap = false;
  EXPECT_EQ(DrawnText().text, "aa bb cc");
  EXPECT_EQ(DrawnText().size, 25);
}

TEST_F(LabelFitTest, ATextThatCannotFitIsDrawnAtTheLeastSizeAndLoggedOnce) {
  Label& label = MakeLabel("Geschichte", {50, 30}, 20);
  label.minFontSize = 10;
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(DrawnText().size, 10);
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "\"Geschichte\" of \"Caption\" does not fit"), 1);
  // A label smaller than the least size keeps its own.
  label.text = "ab";
  label.fontSize = 8;
  EXPECT_EQ(DrawnText().size, 8);
}

}  // namespace
}  // namespace freerun::uikit
