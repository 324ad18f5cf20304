/*
 * Keeps a balance of reads paid in advance. SpendWork pays the meter and adds to `paid_`, and each
 * view takes its value's cost out through Draw before reading. After one refusal `cut_` stays set,
 * so later payments fail without asking the meter.
 */
#include "triggers/values/value_reads.h"

#include <cassert>

#include "triggers/values/variable.h"

namespace freerun {

bool ValueReads::SpendWork(const WorkCost& cost) {
  if (cut_) return false;
  if (payer_ && !payer_->PayWork(cost)) {
    cut_ = true;
    return false;
  }
  paid_ += cost.reads;
  return true;
}

int ValueReads::SpendUpTo(int reads) {
  if (cut_) return 0;
  // With no meter, a request of 0 or less still grants 1, so 0 keeps meaning cut.
  if (!payer_) return reads > 0 ? reads : 1;
  const int granted = payer_->PayReadsUpTo(reads);
  if (granted == 0) cut_ = true;
  return granted;
}

void ValueReads::Draw(const Variable& value) {
  if (!payer_) return;
  const int cost = value.ReadCost();
  if (paid_ >= cost) {
    paid_ -= cost;
    return;
  }
  assert(!"a trigger value read that was not paid for");
  payer_->PayWork({0, static_cast<int>(cost - paid_), 0, 0});
  paid_ = 0;
}

int ValueReads::Int(const Variable& value) {
  Draw(value);
  return value.ValueInt();
}

float ValueReads::Float(const Variable& value) {
  Draw(value);
  return value.ValueFloat();
}

std::string_view ValueReads::Text(const Variable& value, std::string& scratch) {
  Draw(value);
  return value.ValueStringView(scratch);
}

std::string ValueReads::String(const Variable* value) {
  if (!value) return {};
  Draw(*value);
  return value->ValueString();
}

}  // namespace freerun
