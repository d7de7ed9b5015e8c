#include "listing_report.h"

#include <algorithm>
#include <cstdarg>
#include <deque>
#include <unordered_map>
#include <vector>

#include "zev/exits/line_reader.h"
#include "zev/platform/printable.h"
#include "zev/platform/text_case.h"

namespace zev::simulators {
namespace {

constexpr std::size_t kRuleWidth = 120;
constexpr std::size_t kSubdirectoryWidth = 106;
constexpr std::size_t kPairedKey = 42;  // marker word and padded name
constexpr std::string_view kErrorTag = "<COLOR=12,15>";

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  if (size > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

void PadTo(std::string* text, std::size_t width) {
  if (text->size() < width) text->append(width - text->size(), ' ');
}

// A rule of dashes with `words` in its middle.
std::string RuleWith(std::string_view words) {
  if (words.size() >= kRuleWidth) return std::string(words);
  std::size_t left = (kRuleWidth - words.size()) / 2;
  std::string rule(left, '-');
  rule += words;
  rule.append(kRuleWidth - rule.size(), '-');
  return rule;
}

std::string Pairs(std::size_t width) {
  std::string line;
  while (line.size() + 2 <= width) line += "<>";
  return line;
}

// The line of tildes over a heading; the first heading of a file has an "@"
// in every fifth column.
std::string Tildes(std::size_t width, bool firstOfFile) {
  std::string line(width, '~');
  if (firstOfFile)
    for (std::size_t i = 0; i < width; i += 5) line[i] = '@';
  return line;
}

void Chomp(std::string* line) {
  while (!line->empty() && (line->back() == '\n' || line->back() == '\r')) line->pop_back();
}

// A screen image row as the listing shows it: the flag field ("*E*" for a
// row in the error colour) and the row without its colour tags.
std::string ListingRow(std::string_view row, int* errors) {
  std::string out;
  bool error = row.find(kErrorTag) != std::string_view::npos;
  if (error) ++*errors;
  out += error ? "*E*" : "   ";
  std::size_t at = 0;
  while (at < row.size()) {
    if (row[at] == '<' &&
        (row.compare(at, 6, "<COLOR") == 0 || row.compare(at, 8, "</COLOR>") == 0)) {
      std::size_t end = row.find('>', at);
      if (end != std::string_view::npos) {
        at = end + 1;
        continue;
      }
    }
    std::size_t next = row.find('<', at + 1);
    if (next == std::string_view::npos) next = row.size();
    out.append(row, at, next - at);
    at = next;
  }
  return out;
}

}  // namespace

// A panel of a screen image file: its marker line, and where its rows (the
// lines up to the end marker) start. The rows are read as they are written
// to the report, so that a panel of a million rows is never held whole.
struct ListingReport::Panel {
  std::string marker;
  Image* image = nullptr;
  std::int64_t rowsAt = 0;
};

// A screen image file read panel by panel. Lines outside panels (the block
// of a file without panels) are passed over.
class ListingReport::Image {
 public:
  explicit Image(std::FILE* file) : lines_((std::fseek(file, 0, SEEK_SET), file)) {}

  bool Next(Panel* panel) {
    std::string line;
    for (;;) {
      if (!lines_.Next(&line)) return false;
      if (line.compare(0, 3, "*@S") == 0) break;
    }
    Chomp(&line);
    panel->marker = std::move(line);
    panel->image = this;
    panel->rowsAt = lines_.Tell();
    return true;
  }

  // Goes to the first row of `panel`.
  bool Rows(const Panel& panel) { return lines_.Seek(panel.rowsAt); }
  // The next row of the panel; false at its end marker or the end of the file.
  bool Row(std::string* row) {
    if (!lines_.Next(row) || row->compare(0, 3, "*@E") == 0) return false;
    Chomp(row);
    return true;
  }

  struct Mark {
    std::string key;
    std::int64_t at = 0;
  };
  // The marker lines of the whole file, in order; reading starts over.
  std::vector<Mark> Marks() {
    std::vector<Mark> marks;
    std::string line;
    for (;;) {
      std::int64_t at = lines_.Tell();
      if (!lines_.Next(&line)) break;
      if (line.compare(0, 3, "*@S") != 0) continue;
      Chomp(&line);
      marks.push_back({line.substr(0, kPairedKey), at});
    }
    lines_.Seek(0);
    return marks;
  }

  bool At(std::int64_t position, Panel* panel) { return lines_.Seek(position) && Next(panel); }

 private:
  exits::LineReader lines_;
};

ListingReport::ListingReport(std::FILE* out, const BatchWords& words, const BatchRenderer& renderer,
                             bool comparison)
    : out_(out), words_(words), renderer_(renderer), comparison_(comparison) {}

void ListingReport::Write(std::string_view text) {
  if (text.empty()) return;
  std::fwrite(text.data(), 1, text.size(), out_);
  open_ = text.back() != '\n';
}

void ListingReport::CloseLine() {
  if (open_) Write("\n");
}

void ListingReport::Header(const BatchSettings& settings, const std::tm& now) {
  // Paths and patterns as the report shows them, without control characters.
  BatchSettings s = settings;
  for (std::string* field :
       {&s.dir1, &s.dir2, &s.fileSpec, &s.panelPattern, &s.folderName, &s.firstDirectoryPart})
    *field = platform::Printable(*field);
  Write(Format("%c%-16.16s %10s %s %10s %d/%d/%02d  %d:%02d\n\n", 0x0F, words_.reportProgram, " ",
               words_.reportTitle, " ", now.tm_mon + 1, now.tm_mday, now.tm_year % 100, now.tm_hour,
               now.tm_min));
  if (s.folder) {
    Write(Format(" %20s 1st Folder (DIR1):     %-s\n", " ",
                 platform::AsciiUpper(s.folderName + "  (" + s.kind1 + ")").c_str()));
    if (s.comparison)
      Write(Format(" %20s 2nd Folder (DIR2):     %-s\n", " ",
                   platform::AsciiUpper(s.folderName + "  (" + s.kind2 + ")").c_str()));
    if (!s.firstDirectoryPart.empty())
      Write(Format(" %20s Directory:             %-s\n", " ", s.firstDirectoryPart.c_str()));
  } else {
    Write(Format(" %20s 1st Directory (DIR1):  %-s\n", " ", s.dir1.c_str()));
    if (s.comparison) Write(Format(" %20s 2nd Directory (DIR2):  %-s\n", " ", s.dir2.c_str()));
  }
  Write(Format(" %20s File:                  %-s\n", " ", s.fileSpec.c_str()));
  if (s.panelFilter) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    Write(Format(words_.filterLine, " ", s.panelPattern.c_str()));
#pragma GCC diagnostic pop
  }
  std::vector<std::string> set;
  if (s.subdirs) set.emplace_back("Process subdirectories");
  if (s.updated) set.emplace_back(words_.updatedParameter);
  if (s.skipAll) set.emplace_back("Skip extra/miss files");
  if (s.skipExtra) set.emplace_back("Skip extra files");
  if (s.skipMissing) set.emplace_back("Skip missing files");
  if (!set.empty()) {
    std::string line = Format(" %20s Parameters:            ", " ");
    for (std::size_t i = 0; i < set.size(); ++i) line += (i > 0 ? ",   " : "") + set[i];
    Write(line + "\n");
  }
  Write(Format("\n %20s ***  Listing of simulated %s  ***\n", " ", words_.unitsNoun));
  Write(std::string(kRuleWidth, '-') + "\n");
}

void ListingReport::EnterSubdirectory(std::string left, std::string right) {
  subdirectory_[0] = platform::AsciiUpper(std::move(left));
  subdirectory_[1] = platform::AsciiUpper(std::move(right));
  subdirectoryDue_ = true;
  subdirectoryNamed_ = false;
}

void ListingReport::SubdirectoryEntry(std::string_view name, std::string_view message) {
  CloseLine();
  Write(Format("%-40s", platform::AsciiUpper(std::string(name)).c_str()) +
        Format("  %-80.*s\n", static_cast<int>(message.size()), message.data()));
}

void ListingReport::FileEntry(std::string_view name, int nameWidth, std::string_view message) {
  CloseLine();
  std::string line;
  if (subdirectoryDue_) {
    if (words_.entryStyle == EntryStyle::Columns) {
      line = Format("%-40s", subdirectory_[0].c_str());
    } else if (!subdirectoryNamed_) {
      Write("\n" + subdirectory_[0] + "\n");
      subdirectoryNamed_ = true;
    }
  }
  if (words_.entryStyle == EntryStyle::Columns) {
    std::string shown(name);
    PadTo(&shown, static_cast<std::size_t>(std::max(12, nameWidth)));
    line += shown + std::string(10, ' ');
  } else {
    line += Format("  %-12.*s", static_cast<int>(name.size()), name.data());
  }
  Write(line + Format("  %-80.*s\n", static_cast<int>(message.size()), message.data()));
}

void ListingReport::EmptyLine() {
  CloseLine();
  Write("\n");
}

std::string ListingReport::Compose(std::string_view left, std::string_view right, std::size_t half,
                                   bool pad) const {
  std::string line(left);
  if (comparison_ && (pad || !right.empty())) {
    PadTo(&line, half);
    line += right;
    if (pad) PadTo(&line, 2 * half);
  } else if (pad) {
    PadTo(&line, half);
  }
  return line;
}

void ListingReport::PrintPanel(const Panel* left, const Panel* right, bool firstOfFile,
                               const MergeSide& l, const MergeSide* r, int* errors) {
  int width = 0;
  if (left != nullptr) width = std::max(width, renderer_.Width(left->marker));
  if (right != nullptr) width = std::max(width, renderer_.Width(right->marker));
  const std::size_t half = width <= 80 ? 106 : static_cast<std::size_t>(width) + 26;
  const std::size_t total = comparison_ ? 2 * half : half;

  if (subdirectoryDue_) {
    subdirectoryDue_ = false;
    std::string pairs = Pairs(comparison_ ? 2 * kSubdirectoryWidth : kSubdirectoryWidth);
    Write(std::string(anyPanel_ ? 10 : 2, '\n'));
    Write(pairs + "\n");
    Write(Compose("===>>  Subdir:  " + subdirectory_[0],
                  comparison_ ? "===>>  Subdir:  " + subdirectory_[1] : "", kSubdirectoryWidth,
                  false) +
          "\n");
    Write(pairs);
  }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  auto fileLine = [&](const MergeSide& side) {
    return Format(words_.fileHeading, side.shownPath.c_str());
  };
#pragma GCC diagnostic pop
  Write("\n\n" + Tildes(total, firstOfFile) + "\n");
  // The file lines name both files of a comparison, also above a panel that
  // only one of them has.
  Write(Compose(fileLine(l), r != nullptr ? fileLine(*r) : "", half, false) + "\n");
  Write(Compose(left != nullptr ? renderer_.Heading(left->marker, false) : "",
                right != nullptr ? renderer_.Heading(right->marker, true) : "", half, false) +
        "\n");
  Write(Tildes(total, false) + "\n");
  // The rows of both sides, side by side, until both have ended.
  bool leftRows = left != nullptr && left->image->Rows(*left);
  bool rightRows = right != nullptr && right->image->Rows(*right);
  std::string row;
  auto next = [&](const Panel* panel, bool* more) {
    *more = *more && panel->image->Row(&row);
    return *more ? ListingRow(row, errors) : std::string();
  };
  for (;;) {
    std::string leftRow = leftRows ? next(left, &leftRows) : std::string();
    std::string rightRow = rightRows ? next(right, &rightRows) : std::string();
    if (!leftRows && !rightRows) break;
    Write("\n" + Compose(leftRow, rightRow, half, true));
  }
  open_ = true;
  anyPanel_ = true;
}

int ListingReport::MergeFile(const MergeSide& left, const MergeSide* right) {
  int errors = 0;
  bool first = true;
  Image one(left.image);
  Panel a, b;
  if (right == nullptr) {
    while (one.Next(&a)) {
      PrintPanel(&a, nullptr, first, left, nullptr, &errors);
      first = false;
    }
    return errors;
  }
  // Panels are paired by marker word and name; a panel found further on in
  // side 2 is paired, and the side-2 panels passed over are listed alone on
  // the right, so that no panel of either side is left out.
  Image two(right->image);
  std::vector<Image::Mark> marks = two.Marks();
  std::unordered_map<std::string, std::deque<std::size_t>> byKey;
  for (std::size_t k = 0; k < marks.size(); ++k) byKey[marks[k].key].push_back(k);
  std::size_t next = 0;
  auto printRight = [&](std::size_t k) {
    if (!two.At(marks[k].at, &b)) return;
    PrintPanel(nullptr, &b, first, left, right, &errors);
    first = false;
  };
  while (one.Next(&a)) {
    std::deque<std::size_t>& same = byKey[a.marker.substr(0, kPairedKey)];
    while (!same.empty() && same.front() < next) same.pop_front();
    std::size_t found = marks.size();
    if (!same.empty()) {
      found = same.front();
      same.pop_front();
      for (; next < found; ++next) printRight(next);
      next = found + 1;
    }
    bool paired = found < marks.size() && two.At(marks[found].at, &b);
    PrintPanel(&a, paired ? &b : nullptr, first, left, right, &errors);
    first = false;
  }
  for (; next < marks.size(); ++next) printRight(next);
  return errors;
}

void ListingReport::Trailer(const Counters& c) {
  CloseLine();
  Write("\n" + std::string(kRuleWidth, '-') + "\n");
  Write(Format("              %4d   Files \n", c.files));
  Write(Format("              %4d   Files Simulated \n", c.simulated));
  Write(Format("              %4d   Files Contain Errors\n", c.errorFiles));
  Write(Format("              %4d   Files Could Not Be Processed\n", c.unprocessed));
  Write("\n" +
        RuleWith(std::string(" End of Listing:  ") + words_.reportProgram + "  " +
                 words_.reportTitle + " ") +
        "\n");
}

}  // namespace zev::simulators
