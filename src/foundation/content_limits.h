#pragma once
// Bounds on what a level's files give that every layer reads, so that no single unit of work or memory a
// level sets can be large: the bytes of a name, what a log line quotes of a level's text, and the lines one
// level logs. Past the name bound the level is refused at load with one content error. The trigger
// scripts' own bounds are in triggers/trigger_limits.h.

namespace freerun::content_limits {

// Bytes of one name a level and its object files give: figures, models and skins, nodes, spawn points,
// objects and definitions, moves and animations, sprites, sounds, files, level choices, templates, zones,
// loops, variables, transformations and the Activate ids written in the file. Names are compared and
// copied wherever they are looked up, so a name of 64 KiB would make every lookup long; the longest name
// we ship has 28 bytes.
inline constexpr int kNameBytes = 256;

// Bytes of the lines one level logs, its build's and its trigger scripts', from its load until another
// level loads: reloads and retries share them. Past it one line says the rest are not logged (ScriptLog);
// the levels we ship log none.
inline constexpr int kLogBytes = 8 * 1024;

// Bytes of a level's text (a value, an expression, a name) that a log line quotes; a longer text is cut
// there, on a character boundary, and marked as cut (ShortText).
inline constexpr int kQuotedText = 200;

}  // namespace freerun::content_limits
