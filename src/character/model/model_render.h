#pragma once
// The drawing record of one model file of a skeleton: the lines, capsules and triangles the file added,
// under the name "[Skins] <file>". Drawing them (capsule silhouettes and the triangle mesh) is added with
// the character's renderer; the skeleton only needs the record.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/geometry/vector3d.h"

namespace freerun {

class ModelLine;
struct Triangle;

class ModelRender {
 public:
  explicit ModelRender(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  // A capsule line joins the capsules; an "Edge" or "Muscle" is recorded but never drawn.
  void Add(ModelLine& line);
  void Add(Triangle& triangle) { triangles_.push_back(&triangle); }
  // The first capsule with that line name, or none ("EChest" places the off-screen marker of a bot).
  const ModelLine* GetCapsule(std::string_view name) const;

  const std::vector<ModelLine*>& Lines() const { return lines_; }
  const std::vector<ModelLine*>& Capsules() const { return capsules_; }
  const std::vector<Triangle*>& Triangles() const { return triangles_; }

  LineColor Color;
  bool IsEnabled = true;
  bool DebugMode = false;

 private:
  std::string name_;
  std::vector<ModelLine*> lines_;
  std::vector<ModelLine*> capsules_;
  std::vector<Triangle*> triangles_;
};

}  // namespace freerun
