/*
 * Ties UIM panel files into the shared batch simulator: it supplies the batch texts and a renderer
 * that reads, simulates and labels panels. Simulate wraps the run's source in a FileUnitReader and
 * passes the run's panel filter, trace flag and panel callback to SimulateFile. ChangedUnits walks
 * marked segments in order and keeps the panel state from one segment to the next, because a panel
 * can span many segments. Heading and Width read the marker lines written ahead of each panel,
 * which end in four numbers.
 */
#include "zev/uimsim/uim_batch.h"

#include "tag_attributes.h"
#include "uim_tags.h"
#include "zev/exits/segment_markup.h"
#include "zev/uimsim/file_unit_reader.h"
#include "zev/uimsim/simulate.h"

namespace zev::uimsim {
namespace {

// Batch-driver texts and settings in the order the shared driver expects: program name, banner,
// usage help, summary file name, report headings, the entry-line format and the file-line format,
// followed by the column entry style and two switches left off.
constexpr simulators::BatchWords kWords{
    "NXUIMSIM",
    "NXUIMSIM v1.01  -  Norvax UIM panel simulator",
    "  Purpose:   Simulate Norvax UIM panels and help files.\n"
    "\n"
    "  Format:    NXUIMSIM  First_Path\\File  [Second_Path]  [Options]\n"
    "  Path:      Path to directory containing NLV or English version of UIM files.\n"
    "  File:      Single or generic file name(s) to process.\n"
    "\n"
    "  Options:   /A    Append output to existing output report file.\n"
    "             /F    Lexmoor folder to process.\n"
    "                     /Fxx  Lexmoor type ('T'=target,'S'=source,'TS'=side-by-side)\n"
    "                     /U    Process only updated Lexmoor files.\n"
    "             /G    Do not indicate extra/missing files.\n"
    "             /O    Define alternate output report file name.\n"
    "             /P    Single or generic panel names to process.\n"
    "             /S    Process all subdirectories below the specified path.\n"
    "\n"
    "  Example:   NXUIMSIM  '/home/me/uim/fr/*.UIM'  /home/me/uim/en/  /S\n",
    "NXUIMSIM.SUM",
    "NXUIMSIM v1.01",
    "Simulate Norvax UIM Panels",
    "UIMSMVOR",
    " %20s Panel:                 %-s\n",
    "New/changed panels",
    "panels",
    "===>>  File:   %s",
    simulators::EntryStyle::Columns,
    false,
    false,
};

// Marker lines end in four numbers: panel number, width, depth, print flag.
constexpr std::size_t kMarkerNumbers = 4;

// The tag that starts at the colon `at`, up to its period (periods in quoted
// values do not end it).
std::string_view TagAt(std::string_view text, std::size_t at) {
  // Holds the quote character of an open quoted value, or 0 outside one. A quote of the other kind
  // inside the value is plain text.
  char quote = 0;
  // Scanning starts just past the colon, so the colon itself can never end the tag.
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '.') {
      // The view includes the closing period. For example, ":panel name=x." with `at` 0 yields all
      // 14 characters.
      return text.substr(at, i + 1 - at);
    }
  }
  // With no closing period, the tag runs to the end of the text.
  return text.substr(at);
}

}  // namespace

const simulators::BatchWords& UimBatchWords() {
  return kWords;
}

// Messages go to the renderer's own messages_, not to the run, so they collect across every run
// this renderer simulates.
simulators::SideResult UimBatchRenderer::Simulate(const simulators::SideRun& run) {
  FileUnitReader reader(run.source, {run.folderDocument});
  SimulationOptions options;
  options.wanted = run.wanted;
  options.trace = run.trace;
  options.messages = &messages_;
  options.panelWritten = run.unitWritten;
  // The written flag and the complete flag of the simulation pass through unchanged as the side's
  // result.
  SimulationResult result = SimulateFile(reader, run.image, options);
  return {result.written, result.complete};
}

// Names each opened panel that holds a changed segment, once per opening, and returns whether any
// panel was named. inPanel, marked and panel carry over between segments.
bool UimBatchRenderer::ChangedUnits(const std::vector<exits::MarkedSegment>& segments,
                                    const simulators::ChangedSegments& rule,
                                    std::vector<std::string>* names) {
  bool inPanel = false, marked = false, any = false;
  std::string panel;
  for (const exits::MarkedSegment& segment : segments) {
    // The changes of a segment belong to the panel begun last in it or
    // before it, unless its end tag stood before it.
    bool ends = false;
    for (std::size_t at = segment.text.find(':'); at != std::string::npos;
         at = segment.text.find(':', at + 1)) {
      // The slice is the colon and 15 characters. That lets TagWord read one character past the
      // longest tag name, so an overlong word matches no panel word.
      std::string word = TagWord(segment.text.substr(at, kMaxTagName + 2));
      if (IsPanelStartWord(word)) {
        inPanel = true;
        marked = false;
        ends = false;
        // A start tag clears `ends` and `marked`. An end tag earlier in the same segment then does
        // not close the new panel, and the new panel can be named even if the old one was. A start
        // tag without NAME gives "UNKNOWN".
        panel = Attribute(TagAt(segment.text, at), "NAME").value_or("UNKNOWN");
      } else if (IsPanelEndWord(word)) {
        ends = true;
      }
    }
    // The check runs before `ends` takes effect, so a changed segment that also holds the end tag
    // still counts for its panel. For example, segments ":panel name=A.", changed text, ":epanel."
    // name A once, at the second segment.
    if (inPanel && !marked && rule.Changed(segment)) {
      marked = true;
      any = true;
      names->push_back(panel);
    }
    if (ends) inPanel = false;
  }
  return any;
}

// Example: word "PANEL", name "MAIN" and numbers 3, 80, 24, 0 give "===>>  Panel:  MAIN
// Number=3    Width=80  Depth=24".
std::string UimBatchRenderer::Heading(std::string_view marker, bool rightSide) const {
  simulators::MarkerFields f = simulators::SplitMarker(marker, kMarkerNumbers);
  // Padding to four entries means numbers[0] to numbers[3] exist even when the marker carries
  // fewer numbers.
  f.numbers.resize(kMarkerNumbers);
  const char* kind = "Panel:  ";
  // HELP wins over the print flag. Only a print flag of exactly "1" selects the print label, and
  // the right side's label is one blank shorter.
  if (f.word == "HELP")
    kind = "Help:   ";
  else if (f.numbers[3] == "1")
    kind = rightSide ? "Print panel: " : "Print panel:  ";
  return "===>>  " + std::string(kind) + f.name + "        Number=" + f.numbers[0] +
         "    Width=" + f.numbers[1] + "  Depth=" + f.numbers[2];
}

// Uses the same four-number marker layout as Heading.
int UimBatchRenderer::Width(std::string_view marker) const {
  return simulators::MarkerWidth(marker, kMarkerNumbers);
}

}  // namespace zev::uimsim
