/*
 * Turns a DDS source into the segmented tagged source, one statement at a time. PrepareDds checks
 * the input with DetectDds, rewinds it and feeds each statement from StatementReader to
 * Preparation::Take. Take splits it into not-translatable and translatable segments and wraps each
 * recognised text in a field tag. Output inside a record stays in `buffer_` until CloseRecord: the
 * record tag and field tags carry provisional numbers, patched in place once the record's rows,
 * width, overlaps and maximum lengths are known. Outside a record each statement is written at
 * once. End closes the last record and the open segment.
 */
#include "preparation.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include "dds_detection.h"
#include "dds_text.h"
#include "keyword_recogniser.h"
#include "record_layout.h"
#include "statement_reader.h"
#include "tagged_source.h"
#include "zev/exits/error_box.h"
#include "zev/exits/file_pass.h"
#include "zev/exits/host_length.h"
#include "zev/exits/pass_output.h"
#include "zev/exits/progress.h"
#include "zev/exits/segment_markup.h"

namespace zev::dds {

namespace {

// A not-translatable segment is closed before a plain line that would make
// it longer than this.
constexpr std::size_t kSegmentLimit = 1800;

// Only constants, DFT, ERRMSG and HLPTITLE texts make CloseRecord run the overlap pass for the
// record.
bool TextNeedsOverlapPass(char kind) {
  return kind == 'D' || kind == 'E' || kind == 'S' || kind == 'H';
}

// The position of a positioned statement that has no keywords, held for what follows: a text with
// blank position columns or an Other statement takes it over, once.
struct SavedPosition {
  bool valid = false;
  int row = 0;
  int column = 0;
};

class Preparation {
 public:
  // Printer files start at 132 columns, every other kind at 80; StartRecord sets non-printer
  // records back to 80.
  Preparation(exits::PassOutput& out, const platform::LeadByteTable& lead,
              const Detection& detection)
      : out_(out), lead_(lead), detection_(detection), kind_(detection.kind) {
    width_ = kind_ == 'P' ? 132 : 80;
  }

  void Begin() { Open(exits::kNotTranslatable); }
  void Take(std::string line, LineType type);
  void End();

 private:
  // Each call hands the segment change to StartSegment and restarts the byte count that AddPlain
  // checks against kSegmentLimit.
  void Open(int kind) {
    exits::StartSegment(&buffer_, kind, &openKind_, &counter_, &held_);
    segmentBytes_ = 0;
  }
  void Add(std::string_view text) {
    buffer_.append(text);
    segmentBytes_ += text.size();
  }
  // Only a not-translatable segment that already holds bytes is split: at 1750 bytes an 80-byte
  // line opens a new one (1830 > 1800), while an empty segment takes a line of any length.
  void AddPlain(std::string_view text) {
    if (openKind_ == exits::kNotTranslatable && segmentBytes_ > 0 &&
        segmentBytes_ + text.size() > kSegmentLimit)
      Open(exits::kNotTranslatable);
    Add(text);
  }
  void Flush() {
    out_.Write(buffer_);
    buffer_.clear();
  }

  void StartRecord(std::string_view line);
  void CloseRecord();
  void SearchWindow(std::string_view line);
  // The row and column of columns 39-44.
  void PositionFromColumns(std::string_view line, int* row, int* column);
  // Returns the second half of a database line that holds TEXT and COLHDG.
  std::optional<std::string> WriteText(std::string* line, const FoundText& found, Item* item);
  bool WriteWithoutText(std::string_view line, LineType type, Item* item);
  void AddItem(const Item& item, std::size_t tagOffset);
  void WriteFieldTag(const Item& item, bool withLineEnd);

  exits::PassOutput& out_;
  const platform::LeadByteTable& lead_;
  const Detection& detection_;

  std::string buffer_;  // output not yet written: the open record's
  int openKind_ = exits::kNoSegment;
  std::uint32_t counter_ = 0;
  exits::SegmentNumberText held_;
  std::size_t segmentBytes_ = 0;

  // The record kind decides which texts RecogniseText accepts and changes as statements arrive:
  // HLPTITLE, MNUBARCHC, CHOICE, COLHDG, a TEXT with a row and the spacing keywords each set it;
  // apart from 'C' it carries over to the next record.
  char kind_;
  int width_;
  bool recordOpen_ = false;
  std::string recordName_;
  // Where the provisional record tag starts in `buffer_`; CloseRecord overwrites it there before
  // the buffer is flushed.
  std::size_t recordTagOffset_ = 0;
  // `rowCounter_` is the row used by statements without their own row; `previousEnd_` is the
  // linear end of the last item, the base for a '+' column.
  int rowCounter_ = 0;
  int highestRow_ = 0;
  int itemCount_ = 0;
  int helpTexts_ = 0;
  // Numbers the blank texts of each record from 1.
  int blankCounter_ = 1;
  bool needsOverlap_ = false;
  bool searchingWindow_ = false;
  WindowSize window_;
  SavedPosition saved_;
  long long previousEnd_ = 0;
  std::vector<Item> items_;
};

void Preparation::StartRecord(std::string_view line) {
  rowCounter_ = 0;
  highestRow_ = 0;
  itemCount_ = 0;
  helpTexts_ = 0;
  needsOverlap_ = false;
  previousEnd_ = 0;
  saved_ = {};
  window_ = {};
  searchingWindow_ = true;
  items_.clear();
  if (kind_ != 'P') width_ = 80;
  if (kind_ == 'C') kind_ = 'D';
  // The record name starts at column 19 and ends at the first blank or line end; a line of 18
  // bytes or fewer gives an empty name.
  std::string_view name = line.size() > 18 ? line.substr(18) : std::string_view();
  name = name.substr(0, name.find_first_of(" \n"));
  recordName_ = std::string(name);

  // Tag, name and tag end each go into their own not-translatable segment; the tag carries zero
  // rows, items and overlaps until CloseRecord.
  Open(exits::kNotTranslatable);
  recordTagOffset_ = buffer_.size();
  Add(FormatRecordTag({kind_, 0, width_, 0, 0}));
  Open(exits::kNotTranslatable);
  Add(recordName_);
  Open(exits::kNotTranslatable);
  Add(kRecordTagEnd);
  Add("\n");
  blankCounter_ = 1;
  recordOpen_ = true;
}

void Preparation::CloseRecord() {
  int rows = highestRow_;
  // A window found for the record replaces the highest row and the width with the window's height
  // and width.
  if (window_.found()) {
    rows = window_.height;
    width_ = window_.width;
  }
  int apart = 0;
  if (needsOverlap_) apart = RunOverlapPass(kind_, width_, &items_);
  // For kind 'C' the count of help titles replaces the overlap count.
  if (kind_ == 'C') apart = helpTexts_;
  for (const Item& item : items_) {
    // Each kept item's flag, row and maximum are written over fixed offsets in its field tag, so
    // the offsets saved by AddItem stay valid.
    buffer_[item.tagOffset + kFieldFlagAt] = item.flag;
    PutDigits(&buffer_, item.tagOffset + kFieldRowAt, 4, item.row);
    PutDigits(&buffer_, item.tagOffset + kFieldMaximumAt, 4, item.maximum);
  }
  std::string tag = FormatRecordTag({kind_, rows, width_, itemCount_, apart});
  // The final tag overwrites exactly as many bytes as it holds, so it has to format to the same
  // length as the provisional tag.
  buffer_.replace(recordTagOffset_, tag.size(), tag);
  items_.clear();
  recordOpen_ = false;
  Flush();
}

void Preparation::SearchWindow(std::string_view line) {
  std::string reference;
  WindowSize size;
  if (!ReadWindow(line, &size, &reference)) return;
  // A WINDOW naming another record takes that record's size from `detection_.windows`; a WINDOW
  // yielding no size leaves an earlier size in place.
  if (!reference.empty()) size = detection_.windows.Find(reference);
  if (size.found()) window_ = size;
}

void Preparation::PositionFromColumns(std::string_view line, int* row, int* column) {
  // Columns 39-41 give the row, the current row when blank; columns 42-44 give the column, 2 when
  // blank, or after a '+' an offset from the previous item's end.
  if (!ColumnsBlank(line, 39, 41)) rowCounter_ = ColumnsNumber(line, 39, 41, rowCounter_);
  *row = rowCounter_;
  int relative = -1;
  if (ColumnsBlank(line, 42, 44))
    *column = 2;
  else if (Column(line, 42) == '+')
    relative = ColumnsNumber(line, 43, 44, 0);
  else if (Column(line, 43) == '+')
    relative = ColumnsNumber(line, 44, 44, 0);
  else
    *column = ColumnsNumber(line, 42, 44, 2);
  // At width 80, a previous end of 11 and +2 give p = 13, row 13 / 80 + 1 = 1 and column 13 % 80 +
  // 1 = 14, leaving columns 12 and 13 free; the row is capped at 99999.
  if (relative >= 0) {
    long long p = previousEnd_ + relative;
    *row = static_cast<int>(std::min<long long>(p / width_ + 1, 99999));
    *column = static_cast<int>(p % width_ + 1);
  }
  if (*row <= 0) *row = 1;
  if (*column <= 0) *column = 1;
  rowCounter_ = *row;  // the current row, which SPACEB and SPACEA move on from
}

void Preparation::WriteFieldTag(const Item& item, bool withLineEnd) {
  FieldTag tag{item.kind, item.flag, item.row, item.column, item.length, item.maximum};
  Add(FormatFieldTag(tag, withLineEnd));
}

// Every item counts and moves the end used by the next '+' column, even outside a record.
void Preparation::AddItem(const Item& item, std::size_t tagOffset) {
  ++itemCount_;
  previousEnd_ = EndPosition(item, width_);
  if (!recordOpen_) return;  // before the first record: nothing is rewritten later
  Item kept = item;
  kept.tagOffset = tagOffset;
  items_.push_back(kept);
}

std::optional<std::string> Preparation::WriteText(std::string* statement, const FoundText& found,
                                                  Item* item) {
  std::string& line = *statement;
  item->kind = found.kind;
  item->flag = 'N';
  // Texts without position columns get fixed places: ERRMSG on row 24 column 2 and HLPTITLE on row
  // 1 column 13, both flagged 'Y'; MNUBARCHC, CHOICE, TEXT and COLHDG on the next row.
  switch (found.kind) {
    case 'S':
    case 'D':
      PositionFromColumns(line, &item->row, &item->column);
      // A text whose columns 39-44 are all blank takes the position saved from the keyword-less
      // positioned statement before it.
      if (ColumnsBlank(line, 39, 44) && saved_.valid) {
        item->row = saved_.row;
        item->column = saved_.column;
        saved_ = {};
      }
      break;
    case 'E':
      *item = {'E', 'Y', 24, 2, 0, 78};
      break;
    case 'H':
      *item = {'H', 'Y', 1, 13, 0, 55};
      kind_ = 'D';
      break;
    case 'M':
      *item = {'M', 'N', std::max(++rowCounter_, 1), 1, 0, 78};
      kind_ = 'C';
      break;
    case 'P':
      *item = {'P', 'N', std::max(++rowCounter_, 1), 7, 0, 68};
      kind_ = 'C';
      break;
    case 'T':
      *item = {'T', 'N', std::max(++rowCounter_, 1), 1, 0, 50};
      if (!ColumnsBlank(line, 39, 41)) kind_ = 'U';
      break;
    case 'C':
      *item = {'C', 'N', std::max(++rowCounter_, 1), 1, 0, 60};
      kind_ = 'L';
      break;
    default:
      break;
  }
  // The length is measured in host bytes and capped at 9999.
  item->length =
      static_cast<int>(std::min<std::size_t>(exits::HostLength(found.text, lead_), 9999));

  // A database line with both TEXT and COLHDG is cut before the second.
  std::optional<std::string> second;
  if (kind_ == 'L') {
    std::string_view before = std::string_view(line).substr(0, found.close);
    std::string_view rest = std::string_view(line).substr(found.close);
    std::size_t cut = std::string_view::npos;
    if (before.find(" TEXT(") != std::string_view::npos)
      cut = rest.find(" COLHDG(");
    else if (before.find(" COLHDG(") != std::string_view::npos)
      cut = rest.find(" TEXT(");
    // The second part keeps the first 6 bytes, is padded to column 45 and starts with the other
    // keyword; the first part keeps the blank before that keyword and gets a line end.
    if (cut != std::string_view::npos) {
      std::string next = line.substr(0, std::min<std::size_t>(6, line.size()));
      next.resize(44, ' ');
      next += rest.substr(cut + 1);
      second = std::move(next);
      line.erase(found.close + cut + 1);
      line += '\n';
    }
  }

  // The statement up to its opening quote, the field tag, the text alone in a translatable segment
  // and the rest from the closing quote each go into their own segment; the tag's offset is kept
  // for CloseRecord.
  AddPlain(std::string_view(line).substr(0, found.open + 1));
  Open(exits::kNotTranslatable);
  std::size_t tagOffset = buffer_.size();
  WriteFieldTag(*item, true);
  Open(exits::kTranslatable);
  std::string text = found.text;
  // A blank DFT, ERRMSG or constant gets a blank field tag, numbered per record, before its text;
  // other texts get their blanks protected instead.
  bool blank = AllBlank(text) && (found.kind == 'D' || found.kind == 'E' || found.kind == 'S');
  if (blank)
    Add(FormatBlankFieldTag(recordName_, item->row, item->column, item->length, blankCounter_++));
  else
    ProtectBlanks(&text, lead_);
  Add(text);
  Open(exits::kNotTranslatable);
  Add(std::string_view(line).substr(found.close));

  if (TextNeedsOverlapPass(found.kind)) needsOverlap_ = true;
  if (found.kind == 'H') ++helpTexts_;
  AddItem(*item, tagOffset);
  return second;
}

bool Preparation::WriteWithoutText(std::string_view line, LineType type, Item* item) {
  bool field = false;
  // A statement after a keyword-less positioned statement becomes a one-byte output item at the
  // saved position.
  if (type == LineType::Other && saved_.valid) {
    *item = {'O', 'N', saved_.row, saved_.column, 1, 1};
    saved_ = {};
    field = true;
  } else if (type == LineType::Positioned) {
    PositionFromColumns(line, &item->row, &item->column);
    int length = ColumnsNumber(line, 30, 34, 0);
    if (length <= 0) length = 1;
    std::string_view beyond = line.size() > 44 ? line.substr(44) : std::string_view();
    // A positioned statement with column 19 blank and nothing after column 44 is no item itself,
    // only a saved position; otherwise it is an output item whose length comes from columns 30-34,
    // at least 1.
    if (Column(line, 19) == ' ' && beyond.find_first_not_of(" \n") == std::string_view::npos) {
      saved_ = {true, item->row, item->column};
    } else {
      item->kind = 'O';
      item->flag = 'N';
      item->length = length;
      item->maximum = length;
      field = true;
    }
  }
  if (!field) {
    AddPlain(line);
    return false;
  }
  // A field statement goes out without its line end so that the field tag follows on the same
  // line; the line end gets a segment of its own.
  AddPlain(line.substr(0, line.size() - (line.ends_with('\n') ? 1 : 0)));
  Open(exits::kNotTranslatable);
  std::size_t tagOffset = buffer_.size();
  WriteFieldTag(*item, false);
  Open(exits::kNotTranslatable);
  Add("\n");
  AddItem(*item, tagOffset);
  return true;
}

void Preparation::Take(std::string line, LineType type) {
  // Comments go out unchanged and, outside a record, at once.
  if (type == LineType::Comment) {
    AddPlain(line);
    if (!recordOpen_) Flush();
    return;
  }
  if (type == LineType::Record) {
    if (recordOpen_) CloseRecord();
    StartRecord(line);
  }
  // A window size is sought only in a record's statements before its first positioned statement,
  // and the first size found stays.
  if (recordOpen_ && searchingWindow_) {
    if (type == LineType::Positioned)
      searchingWindow_ = false;
    else if (!window_.found())
      SearchWindow(line);
  }

  std::optional<std::string> second;
  bool spaceBefore =
      line.find("SPACEB(") != std::string::npos || line.find("SKIPB(") != std::string::npos;
  bool spaceAfter = !spaceBefore && (line.find("SPACEA(") != std::string::npos ||
                                     line.find("SKIPA(") != std::string::npos);
  Item item;
  bool placed = false;
  FoundText found;
  // A statement with 'H' in column 38 is never searched for text.
  if (Column(line, 38) != 'H' && RecogniseText(&line, kind_, lead_, &found)) {
    second = WriteText(&line, found, &item);
    placed = true;
  } else {
    placed = WriteWithoutText(line, type, &item);
  }

  // A column past 80 widens the record to at least 132, past 132 to at least 198.
  highestRow_ = std::max(highestRow_, placed ? item.row : rowCounter_);
  if (placed && item.column > 132)
    width_ = std::max(width_, 198);
  else if (placed && item.column > 80)
    width_ = std::max(width_, 132);
  // SPACEA, SPACEB, SKIPA and SKIPB move to the next row and make the record a printer record, at
  // 132 columns when it was not one; SPACEB also moves the last kept item to that row and
  // recomputes the end position.
  if (spaceBefore || spaceAfter) {
    ++rowCounter_;
    if (kind_ != 'P') {
      kind_ = 'P';
      width_ = 132;
    }
    if (spaceBefore && !items_.empty()) {
      Item& last = items_.back();
      last.row = std::max(rowCounter_, 1);
      highestRow_ = std::max(highestRow_, last.row);
      previousEnd_ = EndPosition(last, width_);
    }
  }
  if (!recordOpen_) Flush();
  // The second half of a split database line is handled only after this statement is finished, as
  // an Other statement.
  if (second) Take(std::move(*second), LineType::Other);
}

void Preparation::End() {
  // Closes the final record and, through EndSegment, the segment still open.
  if (recordOpen_) CloseRecord();
  exits::EndSegment(&buffer_, &openKind_);
  Flush();
}

}  // namespace

// Shows a box only for NotDds and HoldsTags; any other status shows nothing.
void ShowRefusal(const PrepareRefusal& refusal) {
  if (refusal.status == PrepareStatus::NotDds)
    exits::ShowErrorBox("Invalid DDS Source",
                        "File does not contains DDS source.  Analysis terminated.");
  else if (refusal.status == PrepareStatus::HoldsTags)
    exits::ShowErrorBox("Invalid DDS Source",
                        "Line " + std::to_string(refusal.line) +
                            " holds the text \"<RTMS\", which the exit uses for its own tags.  "
                            "Analysis terminated.");
}

PrepareStatus PrepareDds(std::FILE* in, std::FILE* out, ZEVHWND progressWindow,
                         PrepareRefusal* refusal) {
  // Without a caller's refusal the result goes to a local one that is discarded.
  PrepareRefusal ignored;
  if (refusal == nullptr) refusal = &ignored;
  *refusal = {};
  const platform::LeadByteTable& lead = platform::AnsiLeadBytes();
  exits::ProgressReporter progress(progressWindow, in);
  Detection detection;
  // Detection reads from the input, so it is rewound before the statements are read; a failed
  // rewind counts as a failure.
  if (!DetectDds(in, lead, &detection) || std::fseek(in, 0, SEEK_SET) != 0)
    return PrepareStatus::Failed;
  exits::PassOutput output(out);
  // A non-DDS source still gets output, one fixed piece of markup, and is reported NotDds unless
  // writing it failed.
  if (!detection.isDds) {
    output.Write(":qfn n=1.:eqfn.");
    output.Flush();
    refusal->status = PrepareStatus::NotDds;
    return output.failed() ? PrepareStatus::Failed : PrepareStatus::NotDds;
  }
  // A source holding the exit's tags is refused before anything is written.
  if (detection.tagLine != 0) {
    *refusal = {PrepareStatus::HoldsTags, detection.tagLine};
    return PrepareStatus::HoldsTags;
  }
  progress.Begin();
  Preparation preparation(output, lead, detection);
  preparation.Begin();
  StatementReader reader(in, lead);
  Statement statement;
  while (reader.Next(&statement)) {
    preparation.Take(std::move(statement.text), statement.type);
    progress.ReportDone(reader.position());
    // A write failure stops the pass at once; a read error is checked only after the loop.
    if (output.failed()) return PrepareStatus::Failed;
  }
  preparation.End();
  output.Flush();
  progress.End();
  if (std::ferror(in) || output.failed()) return PrepareStatus::Failed;
  return PrepareStatus::Prepared;
}

platform::FileResult PrepareDdsFile(const std::string& inputPath, const std::string& outputPath,
                                    PrepareRefusal* refusal, ZEVHWND progressWindow) {
  PrepareRefusal why;
  platform::FileResult result =
      exits::RunFilePass(inputPath, outputPath, [&](std::FILE* in, std::FILE* out) {
        // Only Prepared counts as success, so a refused source fails the file pass; the reason is
        // copied out afterwards in every case.
        return PrepareDds(in, out, progressWindow, &why) == PrepareStatus::Prepared;
      });
  if (refusal != nullptr) *refusal = why;
  return result;
}

}  // namespace zev::dds
