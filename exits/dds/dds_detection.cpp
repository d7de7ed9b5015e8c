/*
 * Scans a source line by line to decide whether it is DDS and what kind of file it seems to be. It
 * records the first line holding an RTMS tag and gives every non-comment line to the window
 * directory. The kind is guessed from keywords in the area from column 45 on. Once a record line
 * is found and a kind is known, the keyword checks stop, but the window directory still sees every
 * line. With no kind keyword at all, the file counts as display if any line uses columns 39 to 44,
 * and otherwise as database if a TEXT keyword appeared.
 */
#include "dds_detection.h"

#include <string>
#include <string_view>

#include "dds_text.h"
#include "statement_reader.h"
#include "zev/exits/line_reader.h"

namespace zev::dds {

namespace {

bool Has(std::string_view area, std::string_view word) {
  return area.find(word) != std::string_view::npos;
}

// A record line has an R in column 17, something in column 19, columns 7 to 16 blank, and columns
// 30 to 44 blank unless the line is shorter than 44 bytes.
bool QualifyingRecordLine(std::string_view line) {
  return line.size() > 18 && Column(line, 17) == 'R' && Column(line, 19) != ' ' &&
         ColumnsBlank(line, 7, 16) && (line.size() < 44 || ColumnsBlank(line, 30, 44));
}

// The name runs from column 19 up to the first blank or line end. It is empty when the line stops
// before column 19.
std::string_view RecordName(std::string_view line) {
  if (line.size() <= 18) return {};
  std::string_view name = line.substr(18);
  return name.substr(0, name.find_first_of(" \r\n"));
}

}  // namespace

bool DetectDds(std::FILE* in, const platform::LeadByteTable& lead, Detection* detection) {
  const bool doubleByte = IsDoubleByteSystem(lead);
  exits::LineReader lines(in);
  std::string line;
  bool anyPositioned = false;
  bool anyText = false;
  bool settled = false;  // a DDS source whose kind is known: the kind stays
  std::uint64_t number = 0;
  while (lines.Next(&line)) {
    ++number;
    // Tested before trimming and before comment lines are skipped, so a tag inside a comment line
    // still counts. A value of 0 means no tag has been seen yet.
    if (detection->tagLine == 0 &&
        (line.find("<RTMS") != std::string::npos || line.find("</RTMS") != std::string::npos))
      detection->tagLine = number;
    TrimRight(&line);
    if (IsCommentLine(line, doubleByte)) continue;
    // This test is looser than QualifyingRecordLine: any line with an R in column 17 names a
    // record for the window directory.
    if (line.size() > 16 && Column(line, 17) == 'R')
      detection->windows.RecordLine(RecordName(line));
    detection->windows.WindowLine(line);
    if (settled) continue;
    if (QualifyingRecordLine(line)) detection->isDds = true;
    if (line.size() >= 45) {
      std::string_view area = std::string_view(line).substr(44);
      // Later tests override earlier ones on the same line, so a line holding both DSPSIZ( and
      // COLHDG( leaves the kind L.
      if (Has(area, "HLPTITLE(") || Has(area, "DSPSIZ(") || Has(area, "DSPATR("))
        detection->kind = 'D';
      if (Has(area, "SPACEB(") || Has(area, "SKIPB(") || Has(area, "SPACEA(") ||
          Has(area, "SKIPA(")) {
        detection->kind = 'P';
        detection->width = 132;
      }
      if (Has(area, "COLHDG(")) detection->kind = 'L';
      if (Has(area, "TEXT(")) anyText = true;
    }
    if (!ColumnsBlank(line, 39, 44)) anyPositioned = true;
    // Once settled, later lines cannot change isDds, kind or width.
    settled = detection->isDds && detection->kind != 'U';
  }
  // On a read error the fields already filled stay as they are, but the caller is told the scan
  // failed.
  if (std::ferror(in)) return false;
  if (detection->kind == 'U') {
    if (anyPositioned)
      detection->kind = 'D';
    else if (anyText)
      detection->kind = 'L';
  }
  return true;
}

}  // namespace zev::dds
