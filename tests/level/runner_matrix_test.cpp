// Images with a transformation matrix: reading it, and showing it on engine objects so that the objects'
// transforms compose back to the matrix.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "../engine/engine_fixture.h"
#include "foundation/content_error.h"
#include "level/build/matrix_support.h"

namespace freerun {
namespace {

// Builds images from small XML elements and checks how their matrix ends up on engine objects. The
// constructor reads the matrix, Generate creates either one object or, for a skewed matrix, a
// parent with a support child, and Transform then fills that child. Most tests follow this order
// and compare the linear part of the resulting world transform with the matrix they wrote. This
// minimal subclass supplies the class name, from which the object's name is made.
class TestImage : public MatrixSupport {
 public:
  using MatrixSupport::MatrixSupport;
  std::string_view ClassName() const override { return "TestImage"; }
  bool Render() override { return false; }
};

// The entries stand in the order of the XML attributes, so {2, 0, 0, 3} scales x by 2 and y by 3.
struct Block {
  float a, b, c, d;
};

// std::to_string writes six decimals, so values such as the cosine of 30 degrees reach the reader
// rounded; ExpectShows allows for this with its tolerance.
std::string ElementWithMatrix(Block m, float tx = 0, float ty = 0) {
  return "<Element><Properties><Static><Matrix A=\"" + std::to_string(m.a) + "\" B=\"" + std::to_string(m.b) +
         "\" C=\"" + std::to_string(m.c) + "\" D=\"" + std::to_string(m.d) + "\" Tx=\"" + std::to_string(tx) +
         "\" Ty=\"" + std::to_string(ty) + "\"/></Static></Properties></Element>";
}

class RunnerMatrixTest : public engine::testing::EngineTest {
 protected:
  std::unique_ptr<TestImage> MakeImage(const std::string& xml, float x = 0, float y = 0) {
    // Loading replaces the document's former tree, so nodes taken from an earlier call are no
    // longer valid.
    EXPECT_TRUE(doc_.load_string(xml.c_str()));
    auto image = std::make_unique<TestImage>(x, y, doc_.child("Element"));
    // The type has to be set before Generate, which creates an engine object only for the shown
    // kinds.
    image->TypeClass = RunnerType::Visual;
    return image;
  }

  // The linear part of what the content object shows, compared with the image's matrix: the object maps
  // its x axis to (A, B) and its y axis to (C, D).
  static void ExpectShows(const engine::Object& content, Block m) {
    const engine::Affine2 shown = content.LocalToWorld();
    EXPECT_NEAR(shown.a, m.a, 1e-4);
    EXPECT_NEAR(shown.b, m.b, 1e-4);
    EXPECT_NEAR(shown.c, m.c, 1e-4);
    EXPECT_NEAR(shown.d, m.d, 1e-4);
  }

  // pugixml nodes are handles into their document, so it is a member and outlives the call that
  // builds an image.
  pugi::xml_document doc_;
};

TEST_F(RunnerMatrixTest, NoMatrixLeavesTheIdentityAndAPlainObject) {
  auto image = MakeImage("<Element/>", 4, 6);
  EXPECT_TRUE(Matrix::IsIdentity(image->Transformation));
  image->Generate();
  engine::Object* object = image->EngineObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->Name(), "[TestImage]");
  EXPECT_EQ(image->Support(), nullptr);
  EXPECT_EQ(object->LocalScale(), (engine::Vec2{1, 1}));
  EXPECT_EQ(object->LocalRotation(), 0);
}

TEST_F(RunnerMatrixTest, TranslationMovesTheStartBeforeTheObjectPosition) {
  auto image = MakeImage(ElementWithMatrix({1, 0, 0, 1}, 5, -5), 10, 20);
  // The translation is added to the image's own offset: 10 + 5 and 20 - 5 both give 15. InitRunner
  // then adds (100, 200) to that.
  EXPECT_EQ(image->Position(), Vector3f(15, 15, 0));
  image->InitRunner({100, 200});
  EXPECT_EQ(image->DefautPosition, Vector3f(115, 215, 0));
}

TEST_F(RunnerMatrixTest, EveryMatrixAttributeIsRequired) {
  for (const char* name : {"A", "B", "C", "D", "Tx", "Ty"}) {
    SCOPED_TRACE(name);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(ElementWithMatrix({1, 0, 0, 1}).c_str()));
    // One attribute is removed from a complete matrix each time, so the error can only be about
    // that one.
    doc.child("Element").child("Properties").child("Static").child("Matrix").remove_attribute(name);
    try {
      TestImage image(0, 0, doc.child("Element"));
      ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.Attribute(), name);
    }
  }
}

TEST_F(RunnerMatrixTest, ScaleWithoutSkewGoesOnTheObjectItself) {
  auto image = MakeImage(ElementWithMatrix({2, 0, 0, 3}));
  image->Generate();
  engine::Object* object = image->EngineObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(image->Support(), nullptr);
  EXPECT_EQ(object->LocalScale(), (engine::Vec2{2, 3}));
  EXPECT_NEAR(object->LocalRotation(), 0, 1e-5);
}

TEST_F(RunnerMatrixTest, MatricesWithoutSkewAreShownByOneObject) {
  const float c30 = std::cos(0.5235988f), s30 = std::sin(0.5235988f);
  // In each case the two axes are perpendicular: A*C + B*D is 0, for the turned one -6 * s30 * c30
  // + 6 * s30 * c30. A rotation and a scale that may be negative can then show the matrix without
  // a second object.
  const Block cases[] = {
      {2, 0, 0, 3},                         // scale
      {2 * c30, 2 * s30, -3 * s30, 3 * c30},  // turn and scale
      {-1, 0, 0, 1},                        // mirrored x
      {1, 0, 0, -2},                        // mirrored y
      {0, 1, 1, 0},                         // axes exchanged
      {0, -2, 2, 0},                        // quarter turn, scaled
  };
  for (const Block& m : cases) {
    SCOPED_TRACE(::testing::Message() << m.a << " " << m.b << " " << m.c << " " << m.d);
    auto image = MakeImage(ElementWithMatrix(m));
    image->Generate();
    ASSERT_EQ(image->Support(), nullptr);
    ExpectShows(*image->EngineObject(), m);
  }
}

TEST_F(RunnerMatrixTest, SkewGetsASupportChildThatTransformFills) {
  // Here A*C + B*D is not 0 (0.5, 0.15 and 11), so one rotation and scale cannot show the matrix.
  const Block cases[] = {
      {1, 0, 0.5f, 1},
      {2, 0.5f, -0.3f, 1.5f},
      {1, 2, 3, 4},  // negative determinant
  };
  for (const Block& m : cases) {
    SCOPED_TRACE(::testing::Message() << m.a << " " << m.b << " " << m.c << " " << m.d);
    auto image = MakeImage(ElementWithMatrix(m), 30, 40);
    image->Generate();
    engine::Object* support = image->Support();
    ASSERT_NE(support, nullptr);
    EXPECT_EQ(support->Name(), "Support");
    // EngineObject gives the support, not the outer object, so whatever is put on it gets the
    // skew.
    EXPECT_EQ(image->EngineObject(), support);
    ASSERT_NE(support->Parent(), nullptr);
    EXPECT_EQ(support->Parent()->Name(), "[TestImage]");
    // Generate leaves the support untransformed; the matrix shows only after Transform below.
    EXPECT_EQ(support->LocalScale(), (engine::Vec2{1, 1}));
    EXPECT_EQ(support->LocalRotation(), 0);

    image->InitRunner({0, 0});
    image->Transform();
    ExpectShows(*support, m);
    // The outer object keeps the image's position while the pair together shows the matrix.
    EXPECT_EQ(support->Parent()->LocalPosition(), (engine::Vec3{30, 40, 0}));
  }
}

TEST_F(RunnerMatrixTest, ShowingAndHidingGoToTheSupport) {
  auto image = MakeImage(ElementWithMatrix({1, 0, 0.5f, 1}));
  image->Generate();
  image->SetIsEnabled(false);
  EXPECT_FALSE(image->Support()->ActiveSelf());
  // Only the support is switched off; the outer object's own flag stays on.
  EXPECT_TRUE(image->Support()->Parent()->ActiveSelf());
}

TEST_F(RunnerMatrixTest, TransformWithoutSupportChangesNothing) {
  auto image = MakeImage(ElementWithMatrix({2, 0, 0, 3}));
  image->Generate();
  image->Transform();
  // Generate has already put the scale on the object, so applying it again would give (4, 9).
  EXPECT_EQ(image->EngineObject()->LocalScale(), (engine::Vec2{2, 3}));
}

}  // namespace
}  // namespace freerun
