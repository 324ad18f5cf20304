/*
 * Shows a 2x2 matrix through engine objects that can only turn and scale. The constructor reads
 * the matrix, GenerateObject either applies it to the runner's own object or makes a Support child
 * for skew, and Transform later spreads a skewed matrix over the two.
 */
#include "level/build/matrix_support.h"

#include <cmath>

#include "engine/engine.h"
#include "foundation/xml/xml_utils.h"

namespace freerun {

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

// Engine objects turn only about z. A look rotation along +z is the turn that takes the object's y axis
// onto `up`; along -z the object is also turned half a turn about y, which in the plane mirrors its x axis.
struct PlanarLook {
  float degrees = 0;
  bool mirrorX = false;
};

PlanarLook LookRotation(float forwardZ, float upX, float upY) {
  // Up (0, 1) gives 0 degrees and up (-1, 0) gives 90.
  return {std::atan2(-upX, upY) * kDegreesPerRadian, forwardZ < 0};
}

float RequiredFloat(pugi::xml_node node, const char* name) {
  return XmlUtils::ParseFloat(XmlUtils::Require(node, name), 0);
}

}  // namespace

MatrixSupport::MatrixSupport(float x, float y, pugi::xml_node node) : Runner(x, y) { ParseTransform(node); }

void MatrixSupport::ParseTransform(pugi::xml_node node) {
  const pugi::xml_node matrix = node.child("Properties").child("Static").child("Matrix");
  // Without a Matrix element the transformation stays the identity and the position is not moved.
  if (!matrix) return;
  Transformation(0, 0) = RequiredFloat(matrix, "A");
  Transformation(0, 1) = RequiredFloat(matrix, "B");
  Transformation(1, 0) = RequiredFloat(matrix, "C");
  Transformation(1, 1) = RequiredFloat(matrix, "D");
  Transformation(2, 2) = 1;
  Transformation(3, 3) = 1;
  const float tx = RequiredFloat(matrix, "Tx");
  const float ty = RequiredFloat(matrix, "Ty");
  Position().Add(tx, ty, 0);
}

engine::Object* MatrixSupport::EngineObject() const {
  if (engine::Object* support = support_.Get()) return support;
  return OwnEngineObject();
}

void MatrixSupport::GenerateObject() {
  // The base call comes first because the code below works on the object it makes.
  Runner::GenerateObject();
  if (Matrix::IsIdentity(Transformation)) return;
  engine::Object* object = OwnEngineObject();
  const QRDecomposition qr(Transformation.Transpose());
  if (qr.ContainsSkew()) {
    // Only the child is made here; its turn and scale wait for Transform.
    support_ = engine::Engine::Current().CreateObject("Support", object);
    return;
  }
  const Matrix4x4& q = qr.Rotation();
  float forwardZ = q(2, 2);
  // A determinant that is not positive means the rotation part contains a reflection. No turn
  // about z can show that, so it is passed on as a reversed forward axis and ends up as a negative
  // x scale.
  if (!(q(0, 0) * q(1, 1) - q(0, 1) * q(1, 0) > 0)) forwardZ = -forwardZ;
  const PlanarLook look = LookRotation(forwardZ, q(0, 1), q(1, 1));
  object->SetLocalRotation(look.degrees);
  object->SetLocalScale({look.mirrorX ? -qr.ScaleX() : qr.ScaleX(), qr.ScaleY()});
}

// Scales are set but turns are added, so a second call would turn both objects again.
void MatrixSupport::Transform() {
  engine::Object* support = support_.Get();
  engine::Object* object = OwnEngineObject();
  if (!support || !object) return;
  const AffineDecomposition parts(Transformation);
  support->SetLocalScale({parts.ScaleX1, parts.ScaleY1});
  support->SetLocalRotation(support->LocalRotation() + parts.Angle1);
  object->SetLocalScale({parts.ScaleX2, parts.ScaleY2});
  object->SetLocalRotation(object->LocalRotation() + parts.Angle2);
}

}  // namespace freerun
