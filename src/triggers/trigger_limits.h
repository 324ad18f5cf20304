#pragma once
// Bounds on what one trigger's content may make, so a hostile level can fail to load but never exhaust the
// machine. Past a bound the element is refused with a content error.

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

// Bytes of one variable's text. Past it a write is cut (logged once per variable) and the level plays on, so
// a script that appends a text to itself every step cannot double it until memory runs out.
inline constexpr int kTextLength = 64 * 1024;

}  // namespace freerun::trigger_limits
