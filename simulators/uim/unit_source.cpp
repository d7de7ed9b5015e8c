/*
 * Adds one unit of push-back and repositioning by unit number to unit reading. index_ is the
 * number of the last unit handed out. Next returns the pushed unit with its saved number, or reads
 * a fresh one. Reposition, ReadAgain, StepBack and Rewind all discard a pushed unit before moving.
 */
#include "zev/uimsim/unit_source.h"

#include "uim_text.h"

namespace zev::uimsim {

UnitResult UnitSource::Next(std::string* unit, bool stripLeading) {
  UnitResult result;
  if (pushed_) {
    pushed_ = false;
    unit->swap(pushedUnit_);
    pushedUnit_.clear();
    index_ = pushedIndex_;
    result = UnitResult::Unit;
  } else {
    std::uint32_t index = index_;
    result = ReadUnit(unit, &index);
    // At the end of input, index_ keeps the number of the last unit.
    if (result == UnitResult::End) return result;
    index_ = index;
  }
  if (stripLeading) {
    std::size_t at = 0;
    while (at < unit->size() && uim::IsWhitespace((*unit)[at])) ++at;
    unit->erase(0, at);
  }
  // A unit left empty after stripping answers Empty rather than End, so callers can tell it from
  // the end of input.
  return unit->empty() ? UnitResult::Empty : UnitResult::Unit;
}

void UnitSource::PushBack(std::string_view unit) {
  pushed_ = true;
  pushedUnit_.assign(unit);
  pushedIndex_ = index_;
}

bool UnitSource::Reposition(std::uint32_t n) {
  if (n == 0 || !SeekUnit(n)) return false;
  pushed_ = false;
  pushedUnit_.clear();
  // The next call to Next reads unit n and sets index_ to n.
  index_ = n - 1;
  return true;
}

UnitResult UnitSource::ReadAgain(std::string* unit, bool stripLeading) {
  if (!Reposition(index_)) return UnitResult::End;
  return Next(unit, stripLeading);
}

UnitResult UnitSource::StepBack(std::string* unit, bool stripLeading) {
  // Stepping back needs a unit before the current one; at unit 1 this answers End.
  if (index_ < 2 || !Reposition(index_ - 1)) return UnitResult::End;
  return Next(unit, stripLeading);
}

bool UnitSource::Rewind() {
  if (!RewindSource()) return false;
  pushed_ = false;
  pushedUnit_.clear();
  index_ = 0;
  return true;
}

}  // namespace zev::uimsim
