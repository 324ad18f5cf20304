#pragma once
// Small reading helpers shared by the moves-file readers. All of them throw ContentError on bad content.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "foundation/geometry/point.h"

namespace freerun::animation_xml {

// Pieces of a "|"-separated text; an empty text gives one empty piece.
std::vector<std::string> SplitPipe(std::string_view text);

// The whole text (surrounding white space and a leading "+" allowed) as a finite float; nothing otherwise.
std::optional<float> ParseFloatPiece(std::string_view text);

// The integers of a "|"-separated attribute; a missing or empty attribute gives an empty list.
std::vector<int> ParseIntList(pugi::xml_attribute attr);

// An "x|y" attribute as two floats.
Point ParsePoint(pugi::xml_attribute attr);

// The required integer attribute `name` of `node`.
int RequireInt(pugi::xml_node node, const char* name);

}  // namespace freerun::animation_xml
