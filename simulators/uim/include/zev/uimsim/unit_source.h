// Where the panel simulator gets its units from. A unit is one tag (":PANEL
// NAME=x.") or one piece of text; the renderers read them forwards, go back to
// a unit of the current panel and read it again, and hand one unit back. A
// source file serves them through FileUnitReader; inside the UIM exit the
// host's segments serve them, one segment per unit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zev::uimsim {

enum class UnitResult {
  Unit = 0,   // a unit was returned
  Empty = 1,  // the unit came out empty (after removing leading whitespace)
  End = 2,    // nothing more to read
};

// What a screen line shows: the unit its text came from and the number the
// screen image prints for it (the source line, or in the exit the segment
// number). Unit 0 is a generated line.
struct SourceRef {
  std::uint32_t unit = 0;
  std::uint32_t line = 0;
};

class UnitSource {
 public:
  virtual ~UnitSource() = default;

  // The next unit; with `stripLeading` its leading whitespace is removed. A
  // unit handed back with PushBack comes first.
  UnitResult Next(std::string* unit, bool stripLeading);

  // Hands a unit back: the next call of Next returns it, with the unit index
  // it had.
  void PushBack(std::string_view unit);

  // The next call of Next returns unit `n` (of the current panel). False when
  // the source cannot go there; it then stays where it was.
  bool Reposition(std::uint32_t n);

  // The last unit once more; the unit before the last one (repeated calls
  // walk further back).
  UnitResult ReadAgain(std::string* unit, bool stripLeading);
  UnitResult StepBack(std::string* unit, bool stripLeading);

  // Running number of the last unit returned (0 before the first).
  std::uint32_t UnitIndex() const { return index_; }

  // The reference a screen line records for unit `n`.
  SourceRef RefOf(std::uint32_t n) const { return {n, n == 0 ? 0 : LineOf(n)}; }
  SourceRef CurrentRef() const { return RefOf(index_); }

  // Back to the start of the document.
  bool Rewind();

  // The unit the cursor stands on: the first unit of a file, the current
  // segment in the host. 0 when there is none.
  virtual std::uint32_t CursorUnit() = 0;

  // The renderers no longer go back before unit `n`: a source that keeps
  // positions to go back to may drop the older ones.
  virtual void ForgetBefore(std::uint32_t n) {}

 protected:
  // Reads the unit after the last one read (or after the one SeekUnit chose)
  // and stores its index in `*index`.
  virtual UnitResult ReadUnit(std::string* unit, std::uint32_t* index) = 0;
  // The next ReadUnit returns unit `n`.
  virtual bool SeekUnit(std::uint32_t n) = 0;
  virtual bool RewindSource() = 0;
  // The number printed for unit `n` (see SourceRef).
  virtual std::uint32_t LineOf(std::uint32_t n) const = 0;

 private:
  std::uint32_t index_ = 0;
  bool pushed_ = false;
  std::string pushedUnit_;
  std::uint32_t pushedIndex_ = 0;
};

}  // namespace zev::uimsim
