#include "zev/ddssim/dds_batch.h"

#include <algorithm>

#include "preparation.h"
#include "tagged_source.h"
#include "zev/ddssim/record_screen.h"
#include "zev/ddssim/simulate_records.h"
#include "zev/exits/produced_file.h"
#include "zev/exits/segment_markup.h"

namespace zev::ddssim {
namespace {

constexpr simulators::BatchWords kWords{
    "NXDDSSIM",
    "NXDDSSIM v1.00  -  Norvax DDS record simulator",
    "  Purpose:   Simulate Norvax DDS records.\n"
    "\n"
    "  Format:    NXDDSSIM  First_Path\\File  [Second_Path]  [Options]\n"
    "  Path:      Path to directory containing NLV or English version of DDS files.\n"
    "  File:      Single or generic file name(s) to process.\n"
    "  @List:     File containing list of NLV and/or English DDS files to process.\n"
    "\n"
    "  Options:   /A    Append output to existing output report file.\n"
    "             /F    Lexmoor folder to process.\n"
    "                     /Fxx  Lexmoor type ('T'=target,'S'=source,'TS'=side-by-side)\n"
    "                     /U    Process only updated Lexmoor files.\n"
    "             /G    Do not indicate extra/missing files.\n"
    "             /O    Define alternate output report file name.\n"
    "             /P    Single or generic record names to process.\n"
    "             /S    Process all subdirectories below the specified path.\n"
    "\n"
    "  Example:   NXDDSSIM  '/home/me/dds/fr/*.DDS'  /home/me/dds/en/  /S\n",
    "NXDDSSIM.SUM",
    "NXDDSSIM v1.01",
    "Simulate Norvax DDS Records",
    "DDSSMVOR",
    " %20s Record:                %-s\n",
    "New/changed records",
    "records",
    "===>>  File:    %s",
    simulators::EntryStyle::Lines,
    true,
    true,
};

// Marker lines end in three numbers: record number, width, rows.
constexpr std::size_t kMarkerNumbers = 3;

}  // namespace

const simulators::BatchWords& DdsBatchWords() {
  return kWords;
}

DdsBatchRenderer::DdsBatchRenderer() : quotes_(ReadQuoteSetting()) {}

simulators::SideResult DdsBatchRenderer::Simulate(const simulators::SideRun& run) {
  RecordOptions options;
  options.wanted = run.wanted;
  options.quotes = quotes_;
  options.recordWritten = run.unitWritten;
  // Workbench documents are tagged already; files are prepared first.
  if (run.folderDocument) {
    RecordResult result = SimulateRecords(run.source, run.image, options);
    return {result.written, result.complete};
  }
  // The prepared source goes into the run's own scratch file, which stays
  // in place: removing it and creating it again by name would open a window
  // for a link planted under that name.
  exits::StdioFile tagged(run.preparedPath, "w+b");
  if (!tagged) return {true, false};
  const bool prepared = dds::PrepareDds(run.source, tagged.get()) == dds::PrepareStatus::Prepared;
  // A source that is no DDS source, or could not be read whole, is an error
  // of its file.
  if (!prepared || std::fflush(tagged.get()) != 0) return {true, false};
  std::rewind(tagged.get());
  RecordResult result = SimulateRecords(tagged.get(), run.image, options);
  return {result.written, result.complete};
}

bool DdsBatchRenderer::ChangedUnits(const std::vector<exits::MarkedSegment>& segments,
                                    const simulators::ChangedSegments& rule,
                                    std::vector<std::string>* names) {
  bool inRecord = false, awaitingName = false, marked = false, any = false;
  std::string record;
  for (const exits::MarkedSegment& segment : segments) {
    if (segment.text.find(dds::kRecordTag) != std::string::npos) {
      inRecord = true;
      awaitingName = true;
      marked = false;
      continue;
    }
    if (awaitingName && !segment.kind.empty()) {
      // The record's name: the segment after its tag, cut at a colon.
      std::string_view name = segment.text;
      name = name.substr(0, std::min(name.find(':'), dds::kRecordNameLimit));
      std::size_t end = name.find_last_not_of(" \r\n");
      std::size_t start = name.find_first_not_of(" \r\n");
      record = start == std::string_view::npos ? "" : name.substr(start, end + 1 - start);
      awaitingName = false;
    }
    if (inRecord && !marked && rule.Changed(segment)) {
      marked = true;
      any = true;
      names->push_back(record);
    }
  }
  return any;
}

std::string DdsBatchRenderer::Heading(std::string_view marker, bool) const {
  simulators::MarkerFields f = simulators::SplitMarker(marker, kMarkerNumbers);
  f.numbers.resize(kMarkerNumbers);
  return "===>>  Record:  " + f.name + "        Number=" + f.numbers[0] +
         "    Columns=" + f.numbers[1] + "  Rows=" + f.numbers[2];
}

int DdsBatchRenderer::Width(std::string_view marker) const {
  return simulators::MarkerWidth(marker, kMarkerNumbers);
}

}  // namespace zev::ddssim
