#include "triggers/level/script_work.h"

#include <algorithm>
#include <string>

#include "foundation/util/script_log.h"
#include "triggers/zone/trigger_runner.h"

namespace freerun {
namespace {

using namespace trigger_limits;

// The four kinds of work a meter counts, in the order of ScriptWork's amounts, with the words of their cuts.
struct Meter {
  int ZoneStepWork::*spent;
  ScriptCut cut;
  const char* subject;
  // Around the bound: "<subject><before>N<after>".
  const char* before;
  const char* after;
};

constexpr Meter kMeters[] = {
    {&ZoneStepWork::actions, ScriptCut::Actions, "trigger actions", " ran ", " times"},
    {&ZoneStepWork::textBytes, ScriptCut::Text, "scripts", " would handle more than ", " bytes of text"},
    {&ZoneStepWork::loopTests, ScriptCut::LoopTests, "Activate actions", " would start more than ", " loop tests"},
    {&ZoneStepWork::reads, ScriptCut::Reads, "scripts", " would read more than ", " values, loops, events and elements"},
};
constexpr std::size_t kReads = 3;

// The rounds after which `credit`, growing by `quantum` a round, covers `need`: at least the next one.
std::uint64_t RoundsToCover(const std::array<long long, 4>& need, const std::array<long long, 4>& credit,
                            const std::array<long long, 4>& quantum) {
  std::uint64_t rounds = 1;
  for (std::size_t kind = 0; kind < need.size(); ++kind) {
    const long long missing = need[kind] - credit[kind];
    if (missing > 0) rounds = std::max<std::uint64_t>(rounds, (missing + quantum[kind] - 1) / quantum[kind]);
  }
  return rounds;
}

}  // namespace

ScriptWork::ScriptWork(const PlayBounds& bounds) : bounds_(bounds) {
  share_ = {bounds.zoneStepActions, bounds.zoneStepTextBytes, bounds.zoneStepLoopTests, bounds.zoneStepReads};
  for (std::size_t kind = 0; kind < kKinds; ++kind) {
    stepTotal_[kind] = kStepShares * share_[kind];
    passTotal_[kind] = (kStepShares - kLateShares) * share_[kind];
  }
  SetQuantum(kLevelZones);
}

void ScriptWork::SetZones(std::size_t zones) {
  zones = std::min<std::size_t>(zones, kLevelZones);
  SetQuantum(zones);
  // Made once, at load: no step allocates.
  turns_.assign(zones, Turns{});
  for (std::vector<Listed>* listed : {&heap_, &sparse_}) {
    listed->clear();
    listed->reserve(zones);
  }
  for (std::vector<TriggerRunner*>* listed : {&late_, &setAsideZones_, &refusedInPass_}) {
    listed->clear();
    listed->reserve(zones);
  }
}

void ScriptWork::SetQuantum(std::size_t zones) {
  const auto count = static_cast<long long>(std::clamp<std::size_t>(zones, 1, kLevelZones));
  for (std::size_t kind = 0; kind < kKinds; ++kind) {
    // The step's total spread over the level's zones: one round of them all is a step's work.
    quantumAmounts_[kind] = std::clamp(stepTotal_[kind] / count, 1LL, share_[kind]);
    lateQuantum_[kind] = std::clamp((stepTotal_[kind] - passTotal_[kind]) / count, 1LL, share_[kind]);
  }
}

std::size_t ScriptWork::TableBytes() const {
  return turns_.capacity() * sizeof(Turns) + (heap_.capacity() + sparse_.capacity()) * sizeof(Listed) +
         (late_.capacity() + setAsideZones_.capacity() + refusedInPass_.capacity()) * sizeof(TriggerRunner*);
}

// --- Steps ----------------------------------------------------------------------------------------------

void ScriptWork::NextStep() {
  last_ = total_;
  ++step_;
  total_ = ZoneStepWork{step_};
  spent_ = {};
  // While work waits for the total, what a zone's work outside the pass spent of its set-aside is set aside
  // again in the next step: its offers and samples come again.
  if (waitedNow_) {
    for (TriggerRunner* zone : setAsideZones_) {
      Turns& turns = TurnsOf(*zone);
      for (std::size_t kind = 0; kind < kKinds; ++kind) {
        turns.lateNeed[kind] = std::min(turns.lateNeed[kind] + turns.setAsideUsed[kind], share_[kind]);
      }
      ListLate(*zone, turns);
    }
  }
  setAsideZones_.clear();
  // The next pass takes turns only when work still waits for the total: the turns at the end of this step
  // did not finish what waited, or work outside the pass waits for its turn to be priced.
  waitedBefore_ = waitedNow_ && (!endServed_ || waitsAtEnd_ || !late_.empty());
  waitedNow_ = false;
  endServed_ = false;
  waitsAtEnd_ = false;
}

void ScriptWork::WaitedForTotal() {
  waitedNow_ = true;
  if (endOfStep_) waitsAtEnd_ = true;
}

void ScriptWork::Reset() {
  refusedInPass_.clear();
  heap_.clear();
  sparse_.clear();
  late_.clear();
  setAsideZones_.clear();
  ++epoch_;
  waitedNow_ = waitedBefore_ = false;
  passing_ = inTurns_ = endOfStep_ = false;
  turn_ = nullptr;
  turnState_ = nullptr;
  endServed_ = waitsAtEnd_ = false;
  // The turns start where a fresh level's do, not where the last run's final pass stopped.
  round_ = 1;
  start_ = 0;
  nextStart_ = 0;
  stopped_ = false;
  priority_ = false;
}

ZoneStepWork& ScriptWork::Current(TriggerRunner& zone) {
  ZoneStepWork& work = zone.StepWork();
  if (work.step != step_) work = ZoneStepWork{step_};
  return work;
}

ScriptWork::Turns& ScriptWork::TurnsOf(const TriggerRunner& zone) {
  Turns& turns = turns_[zone.Index()];
  if (turns.epoch != epoch_) {
    turns = Turns{};
    turns.epoch = epoch_;
  }
  return turns;
}

ZoneStepWork ScriptWork::Of(const TriggerRunner& zone) const {
  return zone.StepWork().step == step_ ? zone.StepWork() : ZoneStepWork{step_};
}

bool ScriptWork::Refused(const TriggerRunner& zone) const {
  // Counts of an earlier step are never refused in this one.
  const ZoneStepWork& work = zone.StepWork();
  return work.step == step_ && work.refused;
}

// --- Spending -------------------------------------------------------------------------------------------

bool ScriptWork::HasAside(const TriggerRunner& zone) { return TurnsOf(zone).setAsideStep == step_; }

ScriptWork::Amounts ScriptWork::FromAside(const TriggerRunner& zone, const Amounts& cost) {
  Amounts paid{};
  if (!HasAside()) return paid;
  Turns& turns = TurnsOf(zone);
  if (turns.setAsideStep != step_) return paid;
  for (std::size_t kind = 0; kind < kKinds; ++kind) paid[kind] = std::min(cost[kind], turns.setAside[kind]);
  return paid;
}

ScriptWork::Amounts* ScriptWork::CreditFor(TriggerRunner& zone) {
  // A check waits for no turn: the events a zone gets are checked as they come, as far as its share pays.
  if (checking_) return nullptr;
  if (InTurn(zone)) return &turnState_->credit;
  if (!inTurns_ && !waitedBefore_ && !waitedNow_) return nullptr;
  Turns& turns = TurnsOf(zone);
  if (!turns.busy && !turns.backlogged) return nullptr;
  if (!passing_ && setOff_ && turns.heldStep != step_) {
    // Outside the pass, what another zone's walk sets off spends at most the zone's part of what the step
    // keeps for the work outside the pass: the rest of its credit, given for its turns, waits for its next
    // turn, so zones set off by others cannot spend that part of the step between them.
    turns.heldStep = step_;
    for (std::size_t kind = 0; kind < kKinds; ++kind) {
      turns.heldCredit[kind] = std::max(0LL, turns.credit[kind] - lateQuantum_[kind]);
      turns.credit[kind] -= turns.heldCredit[kind];
    }
  }
  return &turns.credit;
}

ScriptWork::Misfit ScriptWork::Fit(const ZoneStepWork& work, const Amounts& cost, const Amounts& fromAside,
                                   const Amounts* credit, std::size_t& kind) const {
  for (kind = 0; kind < kKinds; ++kind) {
    if (work.*kMeters[kind].spent + cost[kind] - fromAside[kind] > share_[kind]) return Misfit::Share;
  }
  for (kind = 0; kind < kKinds; ++kind) {
    if (spent_[kind] + cost[kind] - fromAside[kind] > Limits()[kind]) return Misfit::Level;
  }
  if (credit) {
    for (kind = 0; kind < kKinds; ++kind) {
      if (cost[kind] - fromAside[kind] > (*credit)[kind]) return Misfit::Credit;
    }
  }
  return Misfit::None;
}

void ScriptWork::Count(TriggerRunner& zone, ZoneStepWork& work, const Amounts& cost, const Amounts& fromAside,
                       Amounts* credit) {
  bool aside = false;
  for (std::size_t kind = 0; kind < kKinds; ++kind) {
    const long long rest = cost[kind] - fromAside[kind];
    work.*kMeters[kind].spent += static_cast<int>(rest);
    total_.*kMeters[kind].spent += static_cast<int>(rest);
    spent_[kind] += rest;
    if (credit) (*credit)[kind] -= rest;
    aside |= fromAside[kind] > 0;
  }
  if (!aside) return;
  Turns& owner = TurnsOf(zone);
  for (std::size_t kind = 0; kind < kKinds; ++kind) {
    owner.setAside[kind] -= fromAside[kind];
    owner.setAsideUsed[kind] += fromAside[kind];
  }
}

bool ScriptWork::Spend(TriggerRunner& zone, const WorkCost& asked) {
  ZoneStepWork& work = Current(zone);
  if (work.refused && !checking_) return false;
  // No text asked for is more than the step's total; one past it never fits either.
  const auto text = static_cast<long long>(
      std::min<std::size_t>(asked.textBytes, static_cast<std::size_t>(stepTotal_[1]) + 1));
  const Amounts cost{asked.actions, text, asked.loopTests, asked.reads};
  if (HasAside() && HasAside(zone)) return SpendWithAside(zone, work, cost);
  // The common way, in one walk over the kinds: no set-aside pays.
  const Amounts& limit = Limits();
  Amounts* credit = CreditFor(zone);
  for (std::size_t kind = 0; kind < kKinds; ++kind) {
    const long long amount = cost[kind];
    if (amount == 0) continue;
    Misfit misfit = Misfit::None;
    if (work.*kMeters[kind].spent + amount > share_[kind]) {
      misfit = Misfit::Share;
    } else if (spent_[kind] + amount > limit[kind]) {
      misfit = Misfit::Level;
    } else if (credit && amount > (*credit)[kind]) {
      misfit = Misfit::Credit;
    }
    if (misfit != Misfit::None) {
      Refuse(zone, work, misfit, kind, cost);
      return false;
    }
  }
  for (std::size_t kind = 0; kind < kKinds; ++kind) {
    const long long amount = cost[kind];
    if (amount == 0) continue;
    work.*kMeters[kind].spent += static_cast<int>(amount);
    total_.*kMeters[kind].spent += static_cast<int>(amount);
    spent_[kind] += amount;
    if (credit) (*credit)[kind] -= amount;
  }
  return true;
}

bool ScriptWork::SpendWithAside(TriggerRunner& zone, ZoneStepWork& work, const Amounts& cost) {
  const Amounts fromAside = FromAside(zone, cost);
  std::size_t kind = 0;
  Amounts* credit = CreditFor(zone);
  const Misfit misfit = Fit(work, cost, fromAside, credit, kind);
  if (misfit != Misfit::None) {
    Refuse(zone, work, misfit, kind, cost);
    return false;
  }
  Count(zone, work, cost, fromAside, credit);
  return true;
}

bool ScriptWork::SpendReads(TriggerRunner& zone, int reads) {
  // The most frequent spend (each loop, event and condition of a check): the other kinds are left out.
  ZoneStepWork& work = Current(zone);
  if (work.refused && !checking_) return false;
  if (HasAside() && HasAside(zone)) return SpendWithAside(zone, work, {0, 0, 0, reads});
  Amounts* credit = CreditFor(zone);
  Misfit misfit = Misfit::None;
  if (work.reads + reads > share_[kReads]) {
    misfit = Misfit::Share;
  } else if (spent_[kReads] + reads > Limits()[kReads]) {
    misfit = Misfit::Level;
  } else if (credit && reads > (*credit)[kReads]) {
    misfit = Misfit::Credit;
  }
  if (misfit != Misfit::None) {
    Refuse(zone, work, misfit, kReads, {0, 0, 0, reads});
    return false;
  }
  work.reads += reads;
  total_.reads += reads;
  spent_[kReads] += reads;
  if (credit) (*credit)[kReads] -= reads;
  return true;
}

int ScriptWork::SpendReadsUpTo(TriggerRunner& zone, int reads) {
  ZoneStepWork& work = Current(zone);
  if (work.refused && !checking_) return 0;
  const long long wanted = std::max(reads, 1);
  Amounts whole{};
  whole[kReads] = wanted;
  const long long aside = FromAside(zone, whole)[kReads];
  // What each bound leaves: the zone's share, the level's, the zone's credit where it pays.
  const long long inShare = share_[kReads] - work.reads + aside;
  const long long inLevel = Limits()[kReads] - spent_[kReads] + aside;
  const Amounts* credit = CreditFor(zone);
  const long long inCredit = credit ? (*credit)[kReads] + aside : wanted;
  const long long granted = std::min({wanted, inShare, inLevel, inCredit});
  if (granted <= 0) {
    const Misfit misfit = inShare <= 0 ? Misfit::Share : inLevel <= 0 ? Misfit::Level : Misfit::Credit;
    // A walk goes on with whatever fits: one read is what it needs.
    whole[kReads] = 1;
    Refuse(zone, work, misfit, kReads, whole);
    return 0;
  }
  return SpendReads(zone, static_cast<int>(granted)) ? static_cast<int>(granted) : 0;
}

bool ScriptWork::SpendForCheck(TriggerRunner& zone, const WorkCost& cost) {
  checking_ = true;
  const bool paid = cost.actions == 0 && cost.loopTests == 0 && cost.textBytes == 0 ? SpendReads(zone, cost.reads)
                                                                                      : Spend(zone, cost);
  checking_ = false;
  return paid;
}

int ScriptWork::SpendReadsForCheckUpTo(TriggerRunner& zone, int reads) {
  checking_ = true;
  const int paid = SpendReadsUpTo(zone, reads);
  checking_ = false;
  return paid;
}

bool ScriptWork::SpendLoopTests(TriggerRunner& acting, int loops) {
  return Spend(acting, {0, 0, std::clamp(loops, 1, bounds_.zoneStepLoopTests), 0});
}

void ScriptWork::Refuse(TriggerRunner& zone, ZoneStepWork& work, Misfit misfit, std::size_t kind, const Amounts& cost) {
  work.refused = true;
  // Work waits for the step's total (or the pass's part of it): the passes serve the zones in turns, so that
  // the work carried over cannot take the step ahead of the others. A zone's own share is a third of the
  // total, so work that waits for it changes that zone's work alone; a wait for the zone's turn goes on in
  // the pass.
  if (misfit == Misfit::Level) WaitedForTotal();
  if (misfit == Misfit::Share) {
    work.shareSpent = true;
  } else {
    if (passing_) {
      // Listed once a pass, to be lifted at its end.
      Turns& listed = TurnsOf(zone);
      if (listed.refusedInPass != passes_) {
        listed.refusedInPass = passes_;
        refusedInPass_.push_back(&zone);
      }
      if (inTurns_ && misfit == Misfit::Level && InTurn(zone)) turnLevelCut_ = true;
    }
  }
  Turns& turns = TurnsOf(zone);
  if (misfit == Misfit::Credit && InTurn(zone)) {
    turnCut_ = true;
    turns.need = cost;
    return;
  }
  if (misfit != Misfit::Share && !passing_) {
    // Work outside the pass that the total, or the credit of a zone waiting for its turn, refused has its
    // price set aside at the zone's next turn, unless it waits in the pass.
    for (std::size_t each = 0; each < kKinds; ++each) {
      turns.lastLate[each] = std::min(cost[each], share_[each]);
      turns.lateNeed[each] = std::min(turns.lateNeed[each] + turns.lastLate[each], share_[each]);
    }
    ListLate(zone, turns);
  }
  // A zone waiting for its turn was not cut by a bound.
  if (misfit == Misfit::Credit) return;
  const Meter& meter = kMeters[kind];
  if (!zone.FirstCut(meter.cut, misfit == Misfit::Share ? BoundOf::Zone : BoundOf::Level)) return;
  std::string line;
  if (misfit == Misfit::Share) {
    line = "its " + std::string(meter.subject) + meter.before + std::to_string(share_[kind]) + meter.after +
           " in one step; its work waits for the next step and goes on there";
  } else {
    line = "the level's " + std::string(meter.subject) + meter.before + std::to_string(Limits()[kind]) + meter.after +
           " in one step" + (passing_ && !endOfStep_ ? ", in the pass of the actions under way" : "") +
           "; its work waits for its turn and goes on there";
  }
  zone.Log()->Error(zone.Label() + ": " + line);
}

void ScriptWork::WaitsInPass(const TriggerRunner& zone) {
  if (passing_) return;
  Turns& turns = TurnsOf(zone);
  for (std::size_t kind = 0; kind < kKinds; ++kind) {
    turns.lateNeed[kind] = std::max<long long>(0, turns.lateNeed[kind] - turns.lastLate[kind]);
    turns.lastLate[kind] = 0;
  }
}

// --- Turns ----------------------------------------------------------------------------------------------

bool ScriptWork::BeginPass(bool endOfStep) {
  ++passes_;
  endOfStep_ = endOfStep;
  inTurns_ = waitedBefore_ || waitedNow_;
  passing_ = inTurns_ || !endOfStep;
  // Each pass starts its rounds where the last one stopped.
  if (stopped_) start_ = nextStart_;
  stopped_ = false;
  // The zones that did all their work come first until they have spent half of what the pass may spend.
  priority_ = inTurns_;
  for (std::size_t kind = 0; kind < kKinds; ++kind) {
    priorityEnd_[kind] = spent_[kind] + std::max(1LL, (Limits()[kind] - spent_[kind]) / 2);
  }
  if (endOfStep) {
    if (inTurns_) {
      endServed_ = true;
      waitsAtEnd_ = false;
    }
    return inTurns_;
  }
  if (!inTurns_) {
    // A pass in order ends the turns: they start afresh when work waits again.
    ++epoch_;
    late_.clear();
    return false;
  }
  // The zones whose work outside the pass needs something set aside take their turns for it.
  for (TriggerRunner* zone : late_) {
    Turns& turns = TurnsOf(*zone);
    turns.lateListed = false;
    Queue(*zone, turns.lateCame);
  }
  late_.clear();
  return true;
}

void ScriptWork::ListLate(TriggerRunner& zone, Turns& turns) {
  if (turns.lateListed) return;
  const bool needs = std::any_of(turns.lateNeed.begin(), turns.lateNeed.end(), [](long long n) { return n > 0; });
  if (!needs) return;
  turns.lateListed = true;
  turns.lateCame = NewWork();
  late_.push_back(&zone);
}

void ScriptWork::Accrue(Turns& turns) {
  // More rounds than a share's worth of quanta fill any credit (and keep the product small).
  const std::uint64_t rounds = std::min<std::uint64_t>(round_ - std::min(turns.creditRound, round_), kLevelZones + 1);
  for (std::size_t kind = 0; kind < kKinds; ++kind) {
    const long long room = share_[kind] - turns.credit[kind];
    if (room > 0) turns.credit[kind] += std::min(room, static_cast<long long>(rounds) * quantumAmounts_[kind]);
  }
  turns.creditRound = round_;
}

std::size_t ScriptWork::PlaceOf(const TriggerRunner& zone) const {
  return (zone.Index() + kLevelZones - start_) % kLevelZones;
}

void ScriptWork::Push(TriggerRunner& zone, Turns& turns) {
  turns.queued = true;
  // In the first part of a pass, those whose last turn did all their work come before any round, in the
  // order their work came (as new flows go in fair queueing); in each round the zones come in the order of
  // their places, from the zone this pass starts with.
  if (priority_ && !turns.busy) {
    sparse_.push_back({turns.came, &zone});
    std::push_heap(sparse_.begin(), sparse_.end());
    return;
  }
  heap_.push_back({turns.eligible * kLevelZones + PlaceOf(zone), &zone});
  std::push_heap(heap_.begin(), heap_.end());
}

void ScriptWork::StoppedAt(const TriggerRunner& zone) {
  if (stopped_) return;
  stopped_ = true;
  nextStart_ = zone.Index();
}

bool ScriptWork::PriorityOver() const {
  for (std::size_t kind = 0; kind < kKinds; ++kind) {
    if (spent_[kind] >= priorityEnd_[kind]) return true;
  }
  return false;
}

void ScriptWork::EndPriority() {
  priority_ = false;
  for (const Listed& listed : sparse_) {
    Turns& turns = TurnsOf(*listed.zone);
    heap_.push_back({turns.eligible * kLevelZones + PlaceOf(*listed.zone), listed.zone});
    std::push_heap(heap_.begin(), heap_.end());
  }
  sparse_.clear();
}

void ScriptWork::Queue(TriggerRunner& zone, std::uint64_t came) {
  if (!inTurns_ || &zone == turn_) return;
  Turns& turns = TurnsOf(zone);
  if (turns.queued) return;
  turns.came = came;
  if (turns.backlogged) {
    // It waited for its round when the last pass ended: it goes on waiting for it.
    turns.eligible = std::max(turns.eligible, round_);
  } else {
    // A zone that had no work in the rounds gains nothing for them: its first turn is in this round.
    turns.creditRound = std::max(turns.creditRound, round_ - 1);
    turns.need = {};
    turns.eligible = turns.creditRound + 1;
  }
  Push(zone, turns);
}

ScriptWork::AsideResult ScriptWork::SetAside(TriggerRunner& zone, Turns& turns) {
  ZoneStepWork& work = Current(zone);
  Amounts need{};
  for (std::size_t kind = 0; kind < kKinds; ++kind) {
    need[kind] = std::min(turns.lateNeed[kind], share_[kind] - work.*kMeters[kind].spent);
  }
  for (std::size_t kind = 0; kind < kKinds; ++kind) {
    if (spent_[kind] + need[kind] > passTotal_[kind]) return AsideResult::PassSpent;
  }
  for (std::size_t kind = 0; kind < kKinds; ++kind) {
    if (need[kind] > turns.credit[kind]) {
      turns.need = need;
      return AsideResult::NeedsCredit;
    }
  }
  for (std::size_t kind = 0; kind < kKinds; ++kind) {
    turns.credit[kind] -= need[kind];
    work.*kMeters[kind].spent += static_cast<int>(need[kind]);
    total_.*kMeters[kind].spent += static_cast<int>(need[kind]);
    spent_[kind] += need[kind];
  }
  if (turns.setAsideStep != step_) {
    turns.setAside = {};
    turns.setAsideUsed = {};
    turns.setAsideStep = step_;
    setAsideZones_.push_back(&zone);
  }
  for (std::size_t kind = 0; kind < kKinds; ++kind) turns.setAside[kind] += need[kind];
  turns.lateNeed = {};
  turns.lastLate = {};
  turns.need = {};
  return AsideResult::Made;
}

TriggerRunner* ScriptWork::NextTurn() {
  while (inTurns_) {
    if (priority_ && (sparse_.empty() || PriorityOver())) EndPriority();
    std::vector<Listed>& listed = priority_ ? sparse_ : heap_;
    if (listed.empty()) break;
    std::pop_heap(listed.begin(), listed.end());
    TriggerRunner& zone = *listed.back().zone;
    listed.pop_back();
    Turns& turns = TurnsOf(zone);
    turns.queued = false;
    ZoneStepWork& work = Current(zone);
    // Its share of the step is spent: it has no more turns in this step.
    if (work.shareSpent) {
      turns.backlogged = false;
      turns.busy = true;
      continue;
    }
    // A turn in the rounds comes in its round; one before them goes on with what the rounds so far gave.
    if (!priority_) round_ = std::max(round_, turns.eligible);
    // The credit held back outside the pass is its again.
    for (std::size_t kind = 0; kind < kKinds; ++kind) turns.credit[kind] += turns.heldCredit[kind];
    turns.heldCredit = {};
    Accrue(turns);
    if (!endOfStep_ &&
        std::any_of(turns.lateNeed.begin(), turns.lateNeed.end(), [](long long n) { return n > 0; })) {
      const AsideResult aside = SetAside(zone, turns);
      if (aside == AsideResult::PassSpent) {
        // The pass cannot hold it: the zone waits for the next pass, which starts with it.
        WaitedForTotal();
        StoppedAt(zone);
        turns.backlogged = true;
        turns.busy = true;
        turns.eligible = round_;
        ListLate(zone, turns);
        continue;
      }
      if (aside == AsideResult::NeedsCredit) {
        turns.eligible = turns.creditRound + RoundsToCover(turns.need, turns.credit, quantumAmounts_);
        turns.backlogged = true;
        turns.busy = true;
        Push(zone, turns);
        continue;
      }
    }
    // A new turn is a new chance for work refused for its turn or for the pass's part.
    work.refused = false;
    turn_ = &zone;
    turnState_ = &turns;
    turnCut_ = false;
    turnLevelCut_ = false;
    return &zone;
  }
  return nullptr;
}

void ScriptWork::EndTurn() {
  if (!turn_) return;
  TriggerRunner& zone = *turn_;
  Turns& turns = *turnState_;
  turn_ = nullptr;
  turnState_ = nullptr;
  turns.busy = turnLevelCut_ || turnCut_ || Current(zone).shareSpent;
  if (turnLevelCut_) {
    // What the pass may spend ran out for its unit: it waits for the next pass, which starts with it; the
    // other zones go on, as far as their units fit.
    StoppedAt(zone);
    turns.backlogged = true;
    turns.eligible = round_;
    return;
  }
  if (turnCut_ && !Current(zone).shareSpent) {
    turns.eligible = turns.creditRound + RoundsToCover(turns.need, turns.credit, quantumAmounts_);
    turns.backlogged = true;
    Push(zone, turns);
    return;
  }
  turns.backlogged = false;
  turns.need = {};
}

void ScriptWork::EndPass() {
  for (const std::vector<Listed>* left : {&sparse_, &heap_}) {
    for (const Listed& listed : *left) {
      // Work the pass left waiting waited for the step's total.
      WaitedForTotal();
      Turns& turns = TurnsOf(*listed.zone);
      turns.queued = false;
      turns.backlogged = true;
      ListLate(*listed.zone, turns);
    }
  }
  heap_.clear();
  sparse_.clear();
  for (TriggerRunner* zone : refusedInPass_) {
    ZoneStepWork& work = Current(*zone);
    if (!work.shareSpent) work.refused = false;
  }
  refusedInPass_.clear();
  passing_ = inTurns_ = endOfStep_ = false;
  turn_ = nullptr;
  turnState_ = nullptr;
}

}  // namespace freerun
