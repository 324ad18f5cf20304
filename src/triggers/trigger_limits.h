#pragma once
// Bounds on what one trigger's content may make, so a hostile level can fail to load but never exhaust the
// machine (past a bound the element is refused with a content error), and on what a level's scripts may do
// while it plays (past a bound the work is cut, the cut is logged once and the level plays on).

namespace freerun::trigger_limits {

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
// expanded: its trigger zones, and the declarations, loops, events, conditions and actions all their scripts
// read. Past either the level is refused at load with one content error. The levels we ship hold at most 23
// zones and 127 script elements in one mode (TECHPARK_STORY_11.xml).
inline constexpr int kLevelZones = 1024;
inline constexpr int kLevelScriptElements = 16384;

// --- While a level plays ------------------------------------------------------------------------------

// Bytes of one variable's text. Past it a write is cut (logged once per variable), so a script that appends
// a text to itself every step cannot double it until memory runs out. A text at its bound costs nothing
// more to append to.
inline constexpr int kTextLength = 64 * 1024;
// Bytes the texts of all the level's variables may hold together past the first kTextAllowance bytes of
// each, so texts spread over many variables (or the Activate ids every zone keeps as its $ActionID) cannot
// fill memory either. Past it a write keeps what fits (logged once per zone and run); a text of at most
// kTextAllowance bytes always fits, so names, keys and short ids are never cut, whatever another zone does.
// A reload gives the texts their declared values back, and their room with it.
inline constexpr int kLevelTextBytes = 8 * 1024 * 1024;
inline constexpr int kTextAllowance = 256;

// The work of one level step. Each zone has its own share of it, so a zone that runs away spends only its
// own share and every other zone still runs its loops on time; a total for the whole step keeps a level of
// many runaway zones bounded too (it is reached only once four zones spend their whole share). With these
// numbers the runaway scripts of bench/script_work.md play a step in well under 1 ms; the levels we ship use
// a few actions a step.
//
// Actions a zone runs: every activation counts, in a loop fired by an event or by Activate and in the
// runner's pass of pending chains, each child a Choose activates included. Text a zone builds: the bytes
// its SetVariable and AppendValue actions keep in texts, the texts its other actions read (a name, a
// message) and the id its Activate actions give each loop they test. Once either share (or either total
// of the step) is spent, the zone runs no further action in the step: the rest of each list it was
// running waits as a pending chain and goes on in the next step, where it fits in the zone's pending
// share, and is dropped where it does not.
inline constexpr int kZoneStepActions = 1024;
inline constexpr int kStepActions = 4 * kZoneStepActions;
inline constexpr int kZoneStepTextBytes = kTextLength;
inline constexpr int kStepTextBytes = 4 * kZoneStepTextBytes;

// Reads a zone makes in one step. A value read costs what one read of it reads (kValueReads; each action
// reads each value it names once per activation), a condition tested 1 more than its values, an event of a
// loop compared with the event being checked 1, a watched value sampled what it reads, a line sampled 1
// more than its position, and an action that walks elements (Execute, ModelExecute, Transform, Activate)
// 1 for each it walks. So the work of a check is bounded whatever the number of a loop's events and
// conditions, and that of an action whatever the size of the element sets it walks. Once the share (or the
// step's total) is spent, the zone runs no further action in the step (the rest waits, as above), its
// checks fire no further loop (a check cut midway fires the loops it found holding before the cut; the
// loop it was testing does not fire, whatever Not stands above the cut), its watched values and lines are
// not sampled and its Activate actions reach no further zone. The levels we ship make a few reads a step.
inline constexpr int kZoneStepReads = 8192;
inline constexpr int kStepReads = 4 * kZoneStepReads;

// Loop tests a zone's Activate actions start in one step: a zone an Activate reaches costs the number of
// its loops (at least 1). Past the share (or the step's total) the zone's Activate actions reach no further
// zone until the next step.
inline constexpr int kZoneStepLoopTests = 1024;
inline constexpr int kStepLoopTests = 4 * kZoneStepLoopTests;

// Actions (each a Choose's children included) a zone may hold pending at once, and all zones together; the
// unfinished rest of a fired list that would pass either is dropped.
inline constexpr int kZonePendingActions = 1024;
inline constexpr int kPendingActions = 16 * kZonePendingActions;

// Bytes of the lines a level's scripts log in one run of the level, its load included (a reload starts a new
// run). Past it one line says the rest are not logged (ScriptLog); the levels we ship log none.
inline constexpr int kLogBytes = 8 * 1024;

// Bytes of a script's text (a value, an expression, a name) that a log line quotes; a longer text is cut
// there, on a character boundary, and marked as cut.
inline constexpr int kQuotedText = 200;

}  // namespace freerun::trigger_limits
