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
// Nesting of template references, blocks, operators and choices while one zone is read.
inline constexpr int kReadNesting = 32;
// Declarations, events, conditions and actions one zone may read, templates expanded.
inline constexpr int kZoneElements = 4096;

// --- While a level plays ------------------------------------------------------------------------------

// Bytes of one variable's text. Past it a write is cut (logged once per variable), so a script that appends
// a text to itself every step cannot double it until memory runs out. A text at its bound costs nothing
// more to append to.
inline constexpr int kTextLength = 64 * 1024;

// Loop tests that Activate actions may start within one step of a level: a zone an Activate reaches costs
// the number of its loops (at least 1). Activate actions past it reach no zone until the next step.
inline constexpr int kActivateLoopChecksPerStep = 4096;
// Action activations one pass of the action runner may make; chains not stepped by then wait for the next
// pass.
inline constexpr int kRunnerPassActivations = 4096;
// Actions (each a Choose's children included) that the action runner may hold pending at once; the
// unfinished rest of a fired list that would pass it is dropped.
inline constexpr int kRunnerPendingActions = 16384;

// Bytes of a script's text (a value, an expression, a name) that a log line quotes; a longer text is cut
// there, on a character boundary, and marked as cut.
inline constexpr int kQuotedText = 200;

}  // namespace freerun::trigger_limits
