#pragma once
// How a ground detector relates to a quad in one step: the edge crossings of the paths its two ends swept
// and of the segment itself, and whether either end lies inside.

#include <vector>

#include "character/model/collision.h"

namespace freerun {

struct Affiliation {
  // Crossings of the path of the segment's end at node + DeltaValue.
  std::vector<Cross> CrossList1;
  // Crossings of the path of its end at node - DeltaValue.
  std::vector<Cross> CrossList2;
  // Crossings of the current segment itself.
  std::vector<Cross> CrossList3;
  // 1: both paths cross; 2: only the first; 3: only the second; 4: only the segment; 5: no crossing but an
  // end inside; -1: no contact.
  int Type = -1;
  // Either end inside.
  bool Hits = false;

  // Type -1 and the lists emptied (their storage kept for the next step).
  void Clear();
  void SetType(bool hit1, bool hit2);
};

}  // namespace freerun
