#pragma once
// Areas: rectangular zones of the level that change the game while a figure's centre of mass is inside them.
// Nobody stands on them; each figure's area controller calls Activate when its centre of mass comes inside
// and Deactivate when it leaves. The kinds (trick, tutorial, catch) derive from the plain area, and the
// reaction filter reads them through ReactionInfo: a reaction bound to an area's name is offered only inside
// it and only under the kind's conditions.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "character/animation/reaction_filter.h"
#include "level/runtime/quad_runner.h"

namespace freerun {

class KeyVariables;
class ModelHuman;
class SpriteAtlasCache;

enum class AreaType { None = 0, Trick = 1, Help = 2, Catch = 3 };

class AreaRunner;

// A figure's area controller while the figure's centre of mass is inside an area. It keeps count of what the
// areas it is in offer the reaction filter, so the area tells it when that may have changed and when the area
// goes.
class AreaHolder {
 public:
  // `area`'s ReactionInfo may answer otherwise now.
  virtual void OffersChanged(AreaRunner& area) = 0;
  // `area` is being destroyed: drop it without deactivating it, and release it.
  virtual void Forget(AreaRunner& area) = 0;

 protected:
  ~AreaHolder() = default;
};

// What a holder keeps on an area it holds, so that holding and leaving one allocate nothing once the area's
// room for its holders has grown: the area's neighbours in the holder's list of areas, in order of entry (an
// intrusive list), and what the area offered when the holder last counted it.
struct AreaHold {
  AreaHolder* holder = nullptr;
  AreaRunner* previous = nullptr;
  AreaRunner* next = nullptr;
  ReactionArea counted;
};

class AreaRunner : public QuadRunner {
 public:
  // A plain area: corners (x, y), (x + width, y), (x + width, y + height), (x, y + height), not sticky, quad
  // type 1, runner kind Area, named `name`. `node` is the element the area was built from (may be empty).
  AreaRunner(float x, float y, float width, float height, std::string name, pugi::xml_node node);

  // The kind the element's Type selects, by exact text: "Trick", "Help", "Catch", anything else a plain
  // area. Reads Type and Name (both required) and the kind's own attributes; throws ContentError. A trick
  // area's view takes its atlases from `atlases`.
  static std::unique_ptr<AreaRunner> Create(float x, float y, float width, float height, pugi::xml_node node,
                                            SpriteAtlasCache* atlases = nullptr);
  AreaRunner* AsArea() override { return this; }

  std::string_view ClassName() const override { return "AreaRunner"; }

  // The kind. (QuadRunner::Type is the slope kind, 1 for every area.)
  AreaType Type() const { return type_; }
  bool IsNone() const { return type_ == AreaType::None; }
  bool IsTrick() const { return type_ == AreaType::Trick; }
  bool IsHelp() const { return type_ == AreaType::Help; }
  bool IsCatch() const { return type_ == AreaType::Catch; }

  // A key the player gave while this area waits for one: true lets it through. The plain area lets every
  // key through.
  virtual bool OnKeyClick(const KeyVariables& key);
  // The centre of mass of `model` came inside / left. The plain area does nothing.
  virtual void Activate(ModelHuman& model);
  virtual void Deactivate(ModelHuman& model);
  // How the reaction filter sees this area: a plain area offers its reactions without a condition. Every
  // change of what it answers on is told to the holders (NoteOffers).
  virtual ReactionArea ReactionInfo(const ModelHuman& model) const;

  ~AreaRunner() override;
  // A catch area offers its reactions only while enabled.
  void SetIsEnabled(bool value) override;

  // The holders: the area controllers of the figures inside, each once, told by NoteOffers. A holder's
  // record stays where it is until the next Hold or Release of this area.
  AreaHold& Hold(AreaHolder& holder);
  void Release(AreaHolder& holder);
  // A look at the few holders, on the area the collision pass has just tested: `holder`'s record, or none.
  AreaHold* HoldOf(const AreaHolder& holder);
  bool IsHeldBy(const AreaHolder& holder) const;

  // The element the area was built from.
  pugi::xml_node Node;
  // The element's Type as written.
  std::string TypeName;

 protected:
  // The kinds' own.
  AreaRunner(float x, float y, float width, float height, std::string name, pugi::xml_node node, AreaType type);
  // Tells the holders that ReactionInfo may answer otherwise now.
  void NoteOffers();

 private:
  AreaType type_;
  // Few: at most one per figure.
  std::vector<AreaHold> holders_;
};

}  // namespace freerun
