#pragma once
// Bounds on what one trigger's content may make, so a hostile level can fail to load but never exhaust the
// machine (past a bound the element is refused with a content error), and on what a level's scripts may do
// while it plays (past a bound the work waits for a later step, the cut is logged once and the level plays
// on).

#include "foundation/content_limits.h"

namespace freerun::trigger_limits {

// Bytes of a name a script looks up (a node, a figure): no name a level gives is longer
// (foundation/content_limits.h).
using content_limits::kNameBytes;

// Tokens of one expression.
inline constexpr int kExpressionTokens = 256;
// Bracket depth inside one expression.
inline constexpr int kExpressionBrackets = 32;
// Nested evaluations one read of a value may cost (expressions over expression variables included).
inline constexpr int kEvaluationDepth = 512;
// Values one read of a value may read, itself included: each operand of an expression and each argument of
// a function read once more, an expression variable an expression names as often as it names it. So an
// expression of 60 operands over one of 60 operands reads 3,661 values; one more level of 60 would read
// 219,661 and is refused. The levels we ship read at most 3.
inline constexpr int kValueReads = 4096;
// Nesting of template references, blocks, operators and choices while one zone is read.
inline constexpr int kReadNesting = 32;
// Declarations, loops, events, conditions and actions one zone may read, templates expanded; past it the rest
// of the zone's script is skipped.
inline constexpr int kZoneElements = 4096;

// --- While a level loads ------------------------------------------------------------------------------

// The scripts of one level together, counted after every object file, definition instance and template is
// expanded (ScriptLoadBudget): its trigger zones; the elements all their scripts read or skip
// (declarations, loops, events, conditions, actions, blocks, an unknown element, a child a part does not
// read, a text between elements) with the values their expressions and functions are made of (each number,
// name and operator, each argument); and the bytes of text they keep, in every copy (a value's text, the
// initial text a write set apart, the debug texts of values and actions, names). Past any of them the level
// is refused at load with one content error. The levels we ship hold at most 23 zones, 127 elements and
// values and 1,823 bytes of text in one mode (TECHPARK_STORY_11.xml).
inline constexpr int kLevelZones = 1024;
inline constexpr int kLevelScriptElements = 16384;

// --- While a level plays ------------------------------------------------------------------------------

// Bytes of one text: a variable's, a literal's and a declared one's alike. Past it a write is cut (logged
// once per variable) and a text in the file is kept to its first kTextLength bytes (a content error), so a
// script that appends a text to itself every step cannot double it until memory runs out. A text at its
// bound costs nothing more to append to.
inline constexpr int kTextLength = 64 * 1024;
// Bytes the texts of all the level's variables may hold together past the first kTextAllowance bytes of
// each, so texts spread over many variables (or the Activate ids every zone keeps as its $ActionID) cannot
// fill memory either: past it a write keeps what fits (logged once per zone and run); a text of at most
// kTextAllowance bytes always fits, so names, keys and short ids are never cut, whatever another zone does.
// Declared texts count from the start; a reload gives the texts their declared values back, and the room
// the writes took with it. At load the same number bounds every byte of text the scripts keep (above).
inline constexpr int kLevelTextBytes = 8 * 1024 * 1024;
inline constexpr int kTextAllowance = 256;

// The work of one level step, measured by one meter per zone (ScriptWork). Every unit of work whose length a
// level sets is priced before it is done and done only when its price fits; otherwise it waits for a later
// step and goes on there where it stopped. So a zone never passes its share of a step, and its work is only
// ever delayed, never dropped, by the meter. While work waits the step's total is spent whole, so it bounds
// the time of a step: with these numbers the runaway scripts of bench/script_work.md play 600 steps in
// well under a second; the levels we ship use a few actions and reads a step.
//
// The step's total over every zone is kStepShares shares. The action runner's pass, first in the step, may
// spend all of it but kLateShares share, which is kept for the rest of the step (the figures' contacts,
// checks, lines and watched values, the timers; visibility, after the step, counts in the next one).
// While no zone's work waits for the total, work runs at once where it comes, each zone up to its share: a
// zone's share is a third of the total, so a zone whose work waits for the next step by its own share
// changes its own work alone, and every other zone plays as it would. Once some zone's work has waited for
// the total (or the pass's part of it), the zones take turns at it by deficit round robin, in the rest of
// that step and in each next step while work still waits for the total when a step ends:
// - The pass serves the zones that have work in it in rounds. Each round adds a quantum to each such
//   zone's credit (the step's total spread over the level's zones, at most a share: at 1,000 zones 3
//   actions, 196 bytes of text, 3 loop tests and 24 reads), and a unit is done once its zone's credit
//   covers it; a credit carries over to the next step, up to one share; rounds go on while the pass's part
//   of the step lasts, and each pass starts its rounds where the last one stopped, so no zone is always
//   first.
// - In the first half of what a pass may spend, the zones whose last turn did all their work come before
//   the rounds, in the order their oldest work came, with the credit they have (as new flows go first in
//   fair queueing): so a zone that does little (a wait, a check that writes a name of kNameBytes, an
//   Activate that tests a few loops) is not held behind units that other zones saved credit for, and runs
//   on time beside any number of zones spending whatever they may, while the other half keeps the rounds
//   going, so no zone starves; a zone whose units are larger than its credit waits for the rounds that
//   cover them.
// - While the zones take turns, a zone whose work waits for its turn does new work only as far as its
//   credit covers it, wherever that work comes: an Activate runs the loops it reaches at once, nested, so
//   without this a runaway zone set off by another's action (in that zone's turn, or outside the pass)
//   would spend the part of the step the others' turns and work outside the pass are owed; and outside the
//   pass, what another zone's walk sets off spends at most that zone's part of the step's late share. What
//   does not fit waits for its turn, with its event; work outside the pass has its price set aside at that
//   turn, as below. The checks of the events a zone gets wait for no turn: they are paid as they come, as
//   far as its share and the step's total allow.
// - A unit the pass can no longer hold ends its zone's turn, not the pass: the other zones go on as far as
//   their units fit, and the next pass starts with that zone.
// - After the step's other work, the turns go on with what it left of the total, so none of it is left
//   idle while work waits.
// - Work of a zone that waited outside the pass (a contact offer, a line or value sampled) has its price set
//   aside at the zone's next turn, for the zone's work outside the pass in that step, so that it runs at its
//   place there whatever the step's other work outside the pass spends first; what a zone spends of its
//   set-aside is set aside again while work waits.
//
// Actions: each activation counts 1, in a fired list, in the runner's pass and each child a Choose
// activates. Text: the bytes an action keeps or looks up (what SetVariable and AppendValue keep, a
// message, a sound or move name, an Activate id) and the names and ids a check writes as $Model and
// $ActionID. Activate loop tests: a zone an Activate reaches costs its number of loops (at least 1, at most
// a share). Reads: see kZoneStepReads.
inline constexpr int kStepShares = 3;
inline constexpr int kLateShares = 1;
inline constexpr int kZoneStepActions = 1024;
inline constexpr int kStepActions = kStepShares * kZoneStepActions;
inline constexpr int kZoneStepTextBytes = kTextLength;
inline constexpr int kStepTextBytes = kStepShares * kZoneStepTextBytes;

// Reads a zone makes in one step. A value read costs what one read of it reads (kValueReads); an action
// costs what its attribute values read; a condition what its two values read, an Or or And 1; a check
// 1 for each loop it tests and each event it compares; a watched value sampled what it reads, a line
// sampled 1 more than its position, a contact offer 1 more than its zone's $AI and $Node, the gate of a
// check its zone's $Active (but for Timeout and Activate events, which pass it unread), the start of an
// Activate and a timer's Timeout the acting zone's $Model; a Choose asked its length 1 for each action
// asked, a reset Choose settled 1 for each child and its Set and Order, a Wait asked its
// length 1 more than its value; and an action that walks the level's elements (Execute, ModelExecute,
// Spawn, Transform, Activate) 1 for each element, spawn point or object it walks. Checks, walks and the
// asking of lengths stop where the share runs out and go on in the next step; an action whose values
// would read more than a share in one activation is left out when its zone is read.
inline constexpr int kZoneStepReads = 8192;
inline constexpr int kStepReads = kStepShares * kZoneStepReads;

// Loop tests a zone's Activate actions start in one step (see above).
inline constexpr int kZoneStepLoopTests = 1024;
inline constexpr int kStepLoopTests = kStepShares * kZoneStepLoopTests;

// Room that work holds across steps is reserved by need, known at load. Each zone has room of its own for
// what it needs, which no other zone can take; past it, up to its share, it holds from what the level's
// bound leaves over, which the zones share. A level whose zones need more than the level's bound is refused
// at load with one content error; with these numbers no level within the load budget above does, since each
// need is at most a few of the elements the zone's scripts read.
//
// Actions (each a Choose's children included) a zone may hold pending at once, and all zones together. A
// zone needs room for the longest unfinished rest one of its loops can leave (its whole list, at most a
// share) and for the step that goes on with its waiting checks. So a zone whose rests wait one at a time
// never loses one; a zone that keeps more rests pending than its own room holds the rest from the shared
// room, and the unfinished rest of a fired list that fits neither is dropped (logged once per zone and run).
// Activate actions nest on the action runner's own stack of walks, as deep as the step's work takes them;
// a walk that a cut makes wait holds a place here, with each fired loop it has still to run and the rest of
// each list under it, so a chain that nests deeper from step to step, past its shares, holds at most this
// room, and the walks deepest in it that do not fit are dropped as if they had returned.
inline constexpr int kZonePendingActions = 1024;
inline constexpr int kPendingActions = kLevelScriptElements + kLevelZones;

// Checks a zone may keep waiting for later steps (cut where its reads ran out, or raised while earlier
// checks of the zone wait), and all zones together. A waiting check keeps its event and goes on where it
// stopped, and events raised while a zone's checks wait are checked after them, in order. A zone needs room
// for one check of each event its loops listen for, and for the Enter and Collision a figure's entry raises
// together, at most a share; an event raised while the zone holds its own room and the shared room is full
// (or the zone its share) is not checked (logged once per zone and run).
inline constexpr int kZoneWaitingChecks = 64;
inline constexpr int kWaitingChecks = kLevelScriptElements + 2 * kLevelZones;

// The play-time bounds above as the value a running level is made with (TriggerScripting), so that a test
// can raise them all and show that a level which reaches none of them plays the same. The step's totals are
// kStepShares shares of these; a round's quantum is a total over the level's zones.
struct PlayBounds {
  int zoneStepActions = kZoneStepActions;
  int zoneStepTextBytes = kZoneStepTextBytes;
  int zoneStepLoopTests = kZoneStepLoopTests;
  int zoneStepReads = kZoneStepReads;
  int zonePendingActions = kZonePendingActions;
  int pendingActions = kPendingActions;
  int zoneWaitingChecks = kZoneWaitingChecks;
  int waitingChecks = kWaitingChecks;
  long long levelTextBytes = kLevelTextBytes;

  // Every bound `factor` times as large (at most 1,000, so that the step's totals still fit an int).
  constexpr PlayBounds Raised(int factor) const {
    PlayBounds raised = *this;
    raised.zoneStepActions *= factor;
    raised.zoneStepTextBytes *= factor;
    raised.zoneStepLoopTests *= factor;
    raised.zoneStepReads *= factor;
    raised.zonePendingActions *= factor;
    raised.pendingActions *= factor;
    raised.zoneWaitingChecks *= factor;
    raised.waitingChecks *= factor;
    raised.levelTextBytes *= factor;
    return raised;
  }
};

// The lines a level logs and what a log line quotes of a script's text (foundation/content_limits.h).
using content_limits::kLogBytes;
using content_limits::kQuotedText;

}  // namespace freerun::trigger_limits
