#include "zev/uimsim/unit_reader.h"

#include "zev/uimsim/file_unit_reader.h"

#include "uim_tags.h"
#include "uim_text.h"

namespace zev::uimsim {

void StripSegmentMarkup(std::string* line) {
  std::size_t at = 0;
  while ((at = line->find(':', at)) != std::string::npos) {
    std::string head = uim::UpperPrefix(*line, at, 6);
    bool start = head.size() >= 5 && head.compare(1, 2, "QF") == 0 && head[4] == ' ';
    bool end = head.size() == 6 && head.compare(1, 2, "EQ") == 0 && uim::IsLetter(head[3]) &&
               uim::IsLetter(head[4]) && head[5] == '.';
    std::size_t period = start || end ? line->find('.', at) : std::string::npos;
    if (period == std::string::npos) {
      ++at;
      continue;
    }
    line->erase(at, period + 1 - at);
  }
}

bool FileLines::Next(std::string* line, std::uint32_t* number) {
  if (!lines_.Next(line)) return false;
  *number = ++count_;
  return true;
}

bool FileLines::Seek(std::int64_t position, std::uint32_t numberBefore) {
  if (!lines_.Seek(position)) return false;
  count_ = numberBefore;
  return true;
}

UnitReader::UnitReader(LineSource& lines, Options options, const platform::LeadByteTable& lead)
    : lines_(lines), options_(options), lead_(lead) {
  lineStart_ = lines_.Tell();
  start_ = frontier_ = Here();
}

void UnitReader::SetStart(std::int64_t position, std::uint32_t numberBefore) {
  start_ = Position{};
  start_.lineStart = position;
  start_.lineNumber = numberBefore;
}

// Reads the next line into the held line; false at the end.
bool UnitReader::TakeLine(std::int64_t start) {
  numberBefore_ = lineNumber_;
  if (!lines_.Next(&line_, &lineNumber_)) {
    // At the end: going back here must not read the last line again.
    line_.clear();
    offset_ = 0;
    lineStart_ = start;
    haveLine_ = false;
    return false;
  }
  // The source is a text file of the original platform: CR LF is one line end.
  if (line_.size() >= 2 && line_[line_.size() - 2] == '\r' && line_.back() == '\n')
    line_.erase(line_.size() - 2, 1);
  if (options_.folderMode) StripSegmentMarkup(&line_);
  lineStart_ = start;
  offset_ = 0;
  haveLine_ = true;
  return true;
}

bool UnitReader::ReadLine() {
  for (;;) {
    if (!TakeLine(lines_.Tell())) return false;
    if (!uim::IsCommentLine(line_)) return true;
  }
}

UnitReader::Position UnitReader::Here() const {
  Position p;
  p.lineStart = lineStart_;
  p.offset = static_cast<std::uint32_t>(offset_);
  p.lineNumber = lineNumber_;
  p.numberBefore = numberBefore_;
  p.haveLine = haveLine_;
  p.afterTag = afterTag_;
  return p;
}

void UnitReader::GoTo(const Position& p) {
  afterTag_ = p.afterTag;
  // Within the line held already nothing is read again: a megabyte line of
  // many units would otherwise be read once per step back.
  if (p.haveLine && haveLine_ && p.lineStart == lineStart_ && p.lineNumber == lineNumber_) {
    offset_ = p.offset;
    return;
  }
  lineNumber_ = p.lineNumber;
  numberBefore_ = p.numberBefore;
  haveLine_ = p.haveLine;
  lineStart_ = p.lineStart;
  line_.clear();
  offset_ = 0;
  if (!p.haveLine) {
    lines_.Seek(p.lineStart, p.lineNumber);
    return;
  }
  lines_.Seek(p.lineStart, p.numberBefore);
  lineNumber_ = p.numberBefore;
  if (TakeLine(p.lineStart)) offset_ = p.offset;
}

void UnitReader::CopyQuoted(std::string* unit) {
  ++offset_;  // the opening apostrophe
  if (unit->size() + 10 >= kTagUnitLimit) return;
  if (unit->empty()) unitLine_ = lineNumber_;
  unit->push_back('\'');
  for (;;) {
    if (offset_ >= line_.size()) {
      if (!ReadLine()) return;
      continue;
    }
    // An unclosed quote must not swallow the file: past the limit the rest
    // of the tag is read as unquoted.
    if (unit->size() + 10 >= kTagUnitLimit) return;
    char c = line_[offset_];
    if (c == '\'') {
      if (offset_ + 1 < line_.size() && line_[offset_ + 1] == '\'') {
        unit->append("''");
        offset_ += 2;
        continue;
      }
      unit->push_back('\'');
      ++offset_;
      return;
    }
    std::size_t length = lead_(static_cast<unsigned char>(c)) && offset_ + 1 < line_.size() ? 2 : 1;
    unit->append(line_, offset_, length);
    offset_ += length;
  }
}

UnitResult UnitReader::ReadUnit(std::string* unit, std::uint32_t* index) {
  Position start = Here();
  unit->clear();
  unitLine_ = 0;
  int state = 0;  // 0 before anything, 1 inside a tag, 2 inside text
  auto take = [&](const char* bytes, std::size_t length) {
    if (unit->empty()) unitLine_ = lineNumber_;
    unit->append(bytes, length);
  };
  bool complete = false;
  while (!complete) {
    if (offset_ >= line_.size()) {
      if (!ReadLine()) break;
      continue;
    }
    if (state == 0 && offset_ == 0 && unit->empty() && IsImbed(line_)) {
      unitLine_ = lineNumber_;
      unit->assign(line_);
      while (!unit->empty() && uim::IsWhitespace(unit->back())) unit->pop_back();
      offset_ = line_.size();
      afterTag_ = false;
      complete = true;
      break;
    }
    const char c = line_[offset_];
    if (c == ':' && IsUimTag(TagNameAt(line_, offset_))) {
      if (state != 0) break;  // the unit ends before the tag
      unit->clear();          // blanks before a tag are dropped
      state = 1;
      afterTag_ = false;
      take(":", 1);
      ++offset_;
      continue;
    }
    const std::size_t length = lead_(static_cast<unsigned char>(c)) && offset_ + 1 < line_.size() &&
                                       line_[offset_ + 1] != '\n'
                                   ? 2
                                   : 1;
    if (state == 1) {
      if (c == '.') {
        take(".", 1);
        ++offset_;
        while (offset_ < line_.size() &&
               (line_[offset_] == ' ' || line_[offset_] == '\t' || line_[offset_] == '\r'))
          ++offset_;
        afterTag_ = true;
        complete = true;
      } else if (c == '\'') {
        CopyQuoted(unit);
      } else if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
        // A tag runs on over lines; a run of blanks in it is one blank.
        if (!unit->empty() && unit->back() != ' ' && unit->size() + 1 < kTagUnitLimit) take(" ", 1);
        ++offset_;
      } else {
        // The period that ends the tag always has room.
        if (unit->size() + length < kTagUnitLimit) take(&line_[offset_], length);
        offset_ += length;
      }
      continue;
    }
    if (c == '\n') {
      ++offset_;
      if (state == 0 && unit->empty() && afterTag_) {
        afterTag_ = false;  // the line end behind a tag belongs to no text
        continue;
      }
      afterTag_ = false;
      take("\n", 1);
      complete = true;
      continue;
    }
    afterTag_ = false;
    if (c == '\t' || c == '\r') {
      take(" ", 1);
      state = 2;
      ++offset_;
      continue;
    }
    if (state == 0 && c != ' ') state = 2;
    // Copy the plain run up to the next character that needs a look.
    std::size_t end = offset_ + length;
    if (length == 1) {
      while (end < line_.size()) {
        char d = line_[end];
        if (d == ':' || d == '\n' || d == '\t' || d == '\r' || lead_(static_cast<unsigned char>(d)))
          break;
        if (state == 0 && d != ' ') state = 2;
        ++end;
      }
    }
    take(&line_[offset_], end - offset_);
    offset_ = end;
  }
  if (unit->empty() && !complete) return UnitResult::End;

  std::uint32_t n = *index + 1;
  *index = n;
  Held held{start, unitLine_};
  if (n >= historyBase_ && n - historyBase_ < history_.size()) {
    history_[n - historyBase_] = held;
  } else {
    if (n < historyBase_ || n - historyBase_ != history_.size()) {
      history_.clear();
      historyBase_ = n;
    }
    history_.push_back(held);
  }
  if (n >= lastIndex_) {
    lastIndex_ = n;
    lastLine_ = unitLine_;
    frontier_ = Here();
  }
  return UnitResult::Unit;
}

bool UnitReader::SeekUnit(std::uint32_t n) {
  if (n >= historyBase_ && n - historyBase_ < history_.size()) {
    GoTo(history_[n - historyBase_].start);
    return true;
  }
  if (n == lastIndex_ + 1) {
    GoTo(frontier_);
    return true;
  }
  return false;
}

bool UnitReader::RewindSource() {
  GoTo(start_);
  history_.clear();
  historyBase_ = 1;
  lastIndex_ = 0;
  lastLine_ = 0;
  frontier_ = Here();
  return true;
}

std::uint32_t UnitReader::LineOf(std::uint32_t n) const {
  if (n >= historyBase_ && n - historyBase_ < history_.size())
    return history_[n - historyBase_].line;
  return n == lastIndex_ ? lastLine_ : 0;
}

void UnitReader::ForgetBefore(std::uint32_t n) {
  while (!history_.empty() && historyBase_ < n) {
    history_.pop_front();
    ++historyBase_;
  }
}

}  // namespace zev::uimsim
