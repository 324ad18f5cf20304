#pragma once
// The one way to read a trigger value. A value's integer, float and text views can be read only through a
// ValueReads, and a ValueReads reads only what its zone has paid for: the work is paid first (Spend,
// SpendWork), to the meter of the zone whose work it is (its ReadPayer), and each read then draws what the
// value costs (Variable::ReadCost) from what was paid. A payment the meter refuses is not made: the reader
// is cut, and the work that needed the read waits for a later step. So a read that no meter knows of cannot
// be written: the compiler asks for a ValueReads at every read, and a ValueReads gets its reads only from a
// payment.
//
// Reads that belong to no step of a level (a level being read, a debug description, a value read outside a
// level) go through Unmetered(), which pays nothing and is refused nothing; every use of it is one of those.

#include <cstddef>
#include <string>
#include <string_view>

namespace freerun {

class Variable;

// What one unit of a zone's work costs, known before it is done.
struct WorkCost {
  int actions = 0;
  int reads = 0;
  int loopTests = 0;
  std::size_t textBytes = 0;
};

// The meter a zone's reads are paid to.
class ReadPayer {
 public:
  virtual ~ReadPayer() = default;
  // `cost` may be done now: true counts it, false counts nothing (and the zone does no more in this step).
  virtual bool PayWork(const WorkCost& cost) = 0;
  // As many of `reads` (at least 1) as fit, for a walk that goes on where it stops; 0 when none does.
  virtual int PayReadsUpTo(int reads) = 0;
};

class ValueReads {
 public:
  explicit ValueReads(ReadPayer& payer) : payer_(&payer) {}
  // Reads outside any step's work (see above).
  static ValueReads Unmetered() { return ValueReads(); }
  ValueReads(const ValueReads&) = delete;
  ValueReads& operator=(const ValueReads&) = delete;

  // Pays for what is about to be done: `reads` values' worth of reads, `bytes` of text, or a whole unit of
  // work. False, with nothing paid, when the meter refuses: the reader is cut from then on.
  bool Spend(int reads) { return SpendWork({0, reads, 0, 0}); }
  bool SpendText(std::size_t bytes) { return SpendWork({0, 0, 0, bytes}); }
  bool SpendWork(const WorkCost& cost);
  // For a walk over the level's elements, each a read: as many of `reads` as the meter grants (at least 1),
  // 0 when it grants none (the reader is then cut). What a walk pays is for walking, not for values.
  int SpendUpTo(int reads);
  // A payment was refused.
  bool Cut() const { return cut_; }

  // The views of a value, each read drawing the value's cost from what was paid. A value that is none reads
  // as 0, 0 and "" and costs nothing. A text view is read without a copy where the value holds its text;
  // `scratch` holds what a function makes.
  int Int(const Variable& value);
  int Int(const Variable* value) { return value ? Int(*value) : 0; }
  float Float(const Variable& value);
  float Float(const Variable* value) { return value ? Float(*value) : 0.0f; }
  std::string_view Text(const Variable& value, std::string& scratch);
  std::string_view Text(const Variable* value, std::string& scratch) {
    return value ? Text(*value, scratch) : std::string_view();
  }
  std::string String(const Variable* value);

 private:
  ValueReads() = default;
  // Draws one read of `value` from what was paid. Reading more than was paid is a fault of the caller: in a
  // debug build it stops there; otherwise the shortfall is paid on the spot, so the meter still counts it.
  void Draw(const Variable& value);

  ReadPayer* payer_ = nullptr;
  long long paid_ = 0;
  bool cut_ = false;
};

}  // namespace freerun
