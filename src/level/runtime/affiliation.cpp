/*
 * Classifies a contact by which crossing lists are filled, paths before segment before inside
 * ends; otherwise Type keeps its value, so Clear must come first.
 */
#include "level/runtime/affiliation.h"

namespace freerun {

void Affiliation::Clear() {
  Type = -1;
  CrossList1.clear();
  CrossList2.clear();
  CrossList3.clear();
}

void Affiliation::SetType(bool hit1, bool hit2) {
  Hits = hit1 || hit2;
  const bool path1 = !CrossList1.empty();
  const bool path2 = !CrossList2.empty();
  if (path1 && path2) {
    Type = 1;
  } else if (path1) {
    Type = 2;
  } else if (path2) {
    Type = 3;
  } else if (!CrossList3.empty()) {
    Type = 4;
  } else if (Hits) {
    Type = 5;
  }
}

}  // namespace freerun
