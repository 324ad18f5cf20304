#pragma once
// What the areas ask of the running level, and which areas key input, the animation player and the arrest
// move consult: the trick area a trick-capable figure is in, the tutorial area waiting for its key and the
// catch area a hunter entered last. One LevelAreas belongs to each running level; the areas' static
// accessors (TrickAreaRunner::Current, TutorialAreaRunner::current, ArrestAreaRunner::ActiveArrest) reach
// the live one, so nothing points into a level that is gone. Without a live one the areas ask nothing and
// remember nothing.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace freerun {

class ArrestAreaRunner;
class KeyVariables;
class ModelHuman;
class TrickAreaRunner;
class TutorialAreaRunner;

// The running level implements it; tests use a fake.
class AreaLevel {
 public:
  virtual ~AreaLevel() = default;

  // The player owns the trick of this store item id.
  virtual bool IsTrickBought(std::string_view itemId) const = 0;
  virtual bool IsHunterMode() const = 0;
  // The run has ended in a failure.
  virtual bool IsDeath() const = 0;
  // Slow motion and the hint for a tutorial area's key.
  virtual void TutorialAreaActivate(const KeyVariables& key, std::string_view description) = 0;
  // The hint hidden, the hold released, normal speed.
  virtual void TutorialUnLockGame() = 0;
  // The level's stepping holds until the tutorial's key comes.
  virtual void TutorialLockGame() = 0;
  // The models of these names, in the order of the names; names without a model skipped.
  virtual std::vector<ModelHuman*> GetModelsByNames(std::span<const std::string> names) const = 0;
  // The level camera follows `model`'s camera node from the next step.
  virtual void FollowCamera(ModelHuman& model) = 0;
  // The run ends by arrest of `player`.
  virtual void Arrest(ModelHuman& player) = 0;
  virtual void PlaySound(std::string_view name) = 0;
  // The in-level display names a performed trick and its points.
  virtual void ShowActivatedTrick(std::string_view itemName, int score) = 0;
};

class LevelAreas {
 public:
  // Becomes the live one; nothing is current.
  explicit LevelAreas(AreaLevel* level);
  // Stops being the live one (when it still is).
  ~LevelAreas();
  LevelAreas(const LevelAreas&) = delete;
  LevelAreas& operator=(const LevelAreas&) = delete;

  static LevelAreas* Live();
  // The running level of the live one, or none.
  static AreaLevel* Level();

  // No area is current (at a level's build, reload and clear).
  void Clear();

  AreaLevel* level() const { return level_; }

  TrickAreaRunner* trickCurrent = nullptr;
  TutorialAreaRunner* tutorialCurrent = nullptr;
  ArrestAreaRunner* activeArrest = nullptr;

 private:
  AreaLevel* level_;
};

}  // namespace freerun
