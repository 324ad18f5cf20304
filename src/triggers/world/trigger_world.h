#pragma once
// What trigger scripts read of the running level: its figures by name and, for each, the facts the
// functions and events ask for; and the level's one generator. The level implements it
// (LocationTriggerWorld); tests give a fake one.

#include <optional>
#include <string>
#include <string_view>

namespace freerun {

class Random;

// One figure of the level as trigger scripts see it. A figure keeps the same object for the level's life,
// so zones may key per-figure state (line sides) by its address.
class TriggerFigure {
 public:
  // A node's current position and its position one step earlier (level units, y grows downwards).
  struct NodePosition {
    double X = 0;
    double Y = 0;
    double PreviousX = 0;
    double PreviousY = 0;
  };

  virtual ~TriggerFigure() = default;

  virtual const std::string& Name() const = 0;
  // The figure's AI number from its level settings.
  virtual int AI() const = 0;
  // The node of that name, or none when the skeleton lacks it.
  virtual std::optional<NodePosition> Node(std::string_view name) const = 0;
  // The figure's keys are on.
  virtual bool IsControlled() const = 0;
  // The level camera follows this figure's camera node.
  virtual bool IsCameraFollow() const = 0;
  // The name of the move playing, or none.
  virtual std::optional<std::string> MoveName() const = 0;
  // The current frame of the move playing.
  virtual int MoveFrame() const = 0;
  // The figure has gone limp (rag-doll physics).
  virtual bool IsPhysics() const = 0;
};

class TriggerWorld {
 public:
  virtual ~TriggerWorld() = default;
  // The first figure of the level with exactly that name, or none.
  virtual TriggerFigure* FindFigure(std::string_view name) = 0;
  // The level's seeded generator.
  virtual Random& GetRandom() = 0;
};

}  // namespace freerun
