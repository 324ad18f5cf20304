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
// level sets is priced before it is done and done only when its price fits what is left of the zone's
// share of the step; otherwise it waits for the next step and goes on there where it stopped. So a zone
// never passes its share, and its work is only ever delayed, never dropped, by the meter. With these
// numbers the runaway scripts of bench/script_work.md play a step in well under 1 ms; the levels we ship
// use a few actions and reads a step.
//
// The step's total over every zone is four shares. One of them is split evenly among the level's zones,
// each zone's own part of every step, which no other zone can spend; the other three the zones share past
// their own parts. So a zone that does little runs its loops on time beside any number of zones spending up
// to their shares, which take turns at the rest (the runner's pass visits every chain, and starts each step
// with the chains of the zones that did no work in the step before).
//
// Actions: each activation counts 1, in a fired list, in the runner's pass and each child a Choose
// activates. Text: the bytes an action keeps or looks up (what SetVariable and AppendValue keep, a
// message, a sound or move name, an Activate id) and the names and ids a check writes as $Model and
// $ActionID. Activate loop tests: a zone an Activate reaches costs its number of loops (at least 1, at most
// a share). Reads: see kZoneStepReads.
inline constexpr int kZoneStepActions = 1024;
inline constexpr int kStepActions = 4 * kZoneStepActions;
inline constexpr int kZoneStepTextBytes = kTextLength;
inline constexpr int kStepTextBytes = 4 * kZoneStepTextBytes;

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
inline constexpr int kStepReads = 4 * kZoneStepReads;

// Loop tests a zone's Activate actions start in one step (see above).
inline constexpr int kZoneStepLoopTests = 1024;
inline constexpr int kStepLoopTests = 4 * kZoneStepLoopTests;

// Actions (each a Choose's children included) a zone may hold pending at once, and all zones together; the
// unfinished rest of a fired list that would pass either is dropped. Of the level's, one zone's share is
// kept apart and split evenly among the level's zones as each zone's own room (at least one action), so zones
// that fill the rest never leave another zone without room.
inline constexpr int kZonePendingActions = 1024;
inline constexpr int kPendingActions = 16 * kZonePendingActions;

// Checks a zone may keep waiting for later steps (cut where its reads ran out, or raised while earlier
// checks of the zone wait), and all zones together. A waiting check keeps its event and goes on where it
// stopped, and events raised while a zone's checks wait are checked after them, in order; an event raised
// while its zone's waiting checks fill its bound (or the level's) is not checked. Half the level's bound
// is kept apart as the zones' own rooms, split evenly among them and at least one check each (so with more
// than 512 zones the level holds up to 512 more).
inline constexpr int kZoneWaitingChecks = 64;
inline constexpr int kWaitingChecks = 1024;

// The lines a level logs and what a log line quotes of a script's text (foundation/content_limits.h).
using content_limits::kLogBytes;
using content_limits::kQuotedText;

}  // namespace freerun::trigger_limits
