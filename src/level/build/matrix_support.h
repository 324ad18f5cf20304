#pragma once
// The runner base of images that carry a 2x2 transformation matrix (Properties/Static/Matrix). A matrix
// without skew is shown by the runner's own engine object (a turn and a scale); one with skew needs two
// nested objects, so a "Support" child is made and shows the content.

#include <pugixml.hpp>

#include "foundation/geometry/matrix.h"
#include "level/build/runner.h"

namespace freerun {

class MatrixSupport : public Runner {
 public:
  // Throws ContentError when the element's Matrix lacks one of A, B, C, D, Tx, Ty or one is malformed.
  MatrixSupport(float x, float y, pugi::xml_node node);

  // Support when it exists, so showing, hiding and content go to it.
  engine::Object* EngineObject() const override;
  void GenerateObject() override;

  // With Support: splits the matrix into scale-turn-scale-turn, the first pair on Support and the second
  // on the runner's own object (turns are added to the current ones). Without Support, nothing.
  virtual void Transform();

  // Reads Properties/Static/Matrix into Transformation and moves Position by (Tx, Ty).
  void ParseTransform(pugi::xml_node node);

  engine::Object* Support() const { return support_.Get(); }

  // Rows and columns as the element gives them: [0,0] A, [0,1] B, [1,0] C, [1,1] D.
  Matrix4x4 Transformation = Matrix4x4::Identity();

 private:
  engine::Ref<engine::Object> support_;
};

}  // namespace freerun
