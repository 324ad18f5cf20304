#pragma once
// The runners of a level sorted by kind: each element block keeps its own, and the built level gathers
// every block's into one set in tree order. The lists point into runners owned elsewhere.

#include <vector>

namespace freerun {

class AnimationRunner;
class AreaRunner;
class CameraRunner;
class ItemRunner;
class ParticleRunner;
class PlatformRunner;
class PrimitiveRunner;
class QuadRunner;
class Runner;
class SpawnRunner;
class TrapezoidRunner;
class VisualRunner;

struct RunnerLists {
  std::vector<VisualRunner*> Visuals;
  std::vector<PlatformRunner*> Platforms;
  // Trigger zones: the zones of the build's trigger factory, else stand-ins (PlaceholderQuadRunner).
  std::vector<QuadRunner*> Triggers;
  std::vector<AreaRunner*> Areas;
  // Plain and flying animations.
  std::vector<AnimationRunner*> Animations;
  std::vector<ParticleRunner*> Particles;
  std::vector<TrapezoidRunner*> Trapezoids;
  std::vector<ItemRunner*> Items;
  std::vector<SpawnRunner*> Spawns;
  std::vector<CameraRunner*> Cameras;
  // Plain and animated props.
  std::vector<PrimitiveRunner*> Primitives;

  // Appends every list of `other` to the matching list here.
  void AppendLists(const RunnerLists& other) {
    Append(Visuals, other.Visuals);
    Append(Platforms, other.Platforms);
    Append(Triggers, other.Triggers);
    Append(Areas, other.Areas);
    Append(Animations, other.Animations);
    Append(Particles, other.Particles);
    Append(Trapezoids, other.Trapezoids);
    Append(Items, other.Items);
    Append(Spawns, other.Spawns);
    Append(Cameras, other.Cameras);
    Append(Primitives, other.Primitives);
  }
  void ClearLists() { *this = RunnerLists{}; }

 protected:
  template <typename T>
  static void Append(std::vector<T*>& to, const std::vector<T*>& from) {
    to.insert(to.end(), from.begin(), from.end());
  }
};

}  // namespace freerun
