#pragma once
// What the gadgets ask of the running level and the save: its figures, whether the run is lost, and the
// owned count of a store item. The running level implements it; tests use a fake.

#include <span>
#include <string_view>

namespace freerun {

class ModelHuman;

class GadgetLevel {
 public:
  virtual ~GadgetLevel() = default;
  // The run has already ended in a failure.
  virtual bool IsDeath() const = 0;
  // The player's own figure, or none.
  virtual ModelHuman* GetUserModel() const = 0;
  // Every bot of the level, in level order.
  virtual std::span<ModelHuman* const> GetAllBotModels() const = 0;
  // The owned count of a store item in the save.
  virtual int GetCount(std::string_view itemId) const = 0;
  // Uses up one of a store item; the save is written.
  virtual void Consume(std::string_view itemId) = 0;
};

}  // namespace freerun
