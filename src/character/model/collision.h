#pragma once
// Small records that collision code passes around.

#include "foundation/geometry/vector3d.h"

namespace freerun {

class Model;
class ModelLine;
class QuadRunner;

// A crossing of a quad edge: the edge's index 0..3 and the crossing point.
struct Cross {
  int Index = 0;
  Vector3d Point;
};

// A collisible line of a body that crossed a platform's edge or another model's line.
struct Collision {
  ModelLine* Edge = nullptr;
  Vector3d Point;
  QuadRunner* Platform = nullptr;
  freerun::Model* Model = nullptr;
};

// An edge of the level geometry: the quad's own corner vectors.
struct Edge {
  Vector3d* Point1 = nullptr;
  Vector3d* Point2 = nullptr;
};

}  // namespace freerun
