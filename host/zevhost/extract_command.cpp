// zevhost extract FOLDER DOC [-o FILE.xlf|FILE.tsv] [--tsv]
#include <cerrno>
#include <cstdio>

#include "commands.h"
#include "exit_session.h"
#include "zev/platform/code_page.h"
#include "zev/platform/file_ops.h"
#include "zev/workbench/language_codes.h"

namespace zev::zevhost {

// Handed to ParseCommandLine with the option rules, and printed on stderr below when the
// positional count is wrong.
const char* const kExtractUsage =
    "usage: zevhost extract FOLDER DOC [-o FILE] [--tsv]\n"
    "\n"
    "Writes the document's translatable segments as XLIFF 1.2 to FILE (default:\n"
    "standard output): one trans-unit per segment, its id the segment number, the\n"
    "source, the target when the segment is translated, and notes with the\n"
    "segment's opening markup and its not-translatable neighbours. Tags inside a\n"
    "text are <ph> codes that the translation must keep. A FILE ending in .tsv,\n"
    "or --tsv, gives a tab-separated list instead: segment, source, target.\n"
    "Texts are converted from the document's code page (zevhost folder list FOLDER\n"
    "shows it) to UTF-8.\n";

int RunExtractCommand(int argc, char** argv) {
  Arguments args;
  int code = 0;
  // Parsing starts at argv[2], past the program and command words; --tsv is a bare flag and
  // --output takes a value, which main has already produced from any -o. On false, code holds the
  // status to return.
  if (!ParseCommandLine(argc, argv, 2, {"tsv"}, {"output"}, kExtractUsage, &args, &code))
    return code;
  if (args.positional().size() != 2) {
    Complain("extract takes FOLDER and DOC");
    std::fputs(kExtractUsage, stderr);
    return kExitUsage;
  }
  OpenDocument doc;
  // A shared lock is enough, since extract only reads the document.
  if (!ResolveDocument(args.positional()[0], args.positional()[1], workbench::LockMode::Shared,
                       &doc, &code))
    return code;
  workbench::MarkupTable table;
  std::string error;
  // The table is needed twice: for the code page below and for the XLIFF datatype.
  if (!workbench::LoadMarkupTable(doc.properties.markup, &table, &error)) {
    Complain(error);
    return kExitUsage;
  }
  int codePage = DocumentCodePage(doc.properties, table);
  // The scope object lives to the end of the function, so it covers segment loading and all
  // output.
  DocumentCodePageScope codePageScope(codePage);
  DocumentSegments segments;
  if (!LoadDocumentSegments(doc, table, &segments)) return kExitFailed;

  std::string output = args.Value("output");
  // TSV is chosen by --tsv or by a name ending in .tsv: "out.tsv" has 7 characters, more than 4,
  // and its last 4 are ".tsv"; a bare ".tsv" of exactly 4 characters is not taken as one.
  bool tsv =
      args.Has("tsv") || (output.size() > 4 && output.compare(output.size() - 4, 4, ".tsv") == 0);
  std::size_t translated = 0;
  std::string unitError;
  // Unit by unit from the document to the output: nothing is held whole.
  auto produce = [&](const std::function<bool(std::string_view)>& sink) -> bool {
    // produce stops at the first false from sink or from a conversion. unitError is set only by a
    // failed conversion, which lets both callers tell it apart from a failed write. translated
    // counts translated units along the way.
    if (tsv) {
      if (!sink("# segment\tsource\ttarget\n")) return false;
      for (std::uint32_t number : segments.units.numbers()) {
        workbench::Unit unit = segments.units.Make(number, false);
        translated += unit.translated;
        workbench::TsvRow row;
        if (!workbench::UnitToTsv(unit, codePage, &row, &unitError)) return false;
        if (!sink(row.id + "\t" + workbench::EscapeTsvField(row.source) + "\t" +
                  workbench::EscapeTsvField(row.target) + "\n"))
          return false;
      }
      return true;
    }
    workbench::XliffHeader header;
    header.original = doc.name;
    header.sourceLanguage = workbench::LanguageCode(doc.properties.sourceLanguage);
    header.targetLanguage = workbench::LanguageCode(doc.properties.targetLanguage);
    // The ZEVANSI table maps to XLIFF's plaintext and any other table to a private type: a table
    // named HTML gives x-HTML.
    header.datatype = table.name == "ZEVANSI" ? "plaintext" : "x-" + table.name;
    workbench::XliffWriter writer(header, sink);
    for (std::uint32_t number : segments.units.numbers()) {
      workbench::Unit unit = segments.units.Make(number, true);
      translated += unit.translated;
      workbench::XliffUnit x;
      if (!workbench::UnitToXliff(unit, codePage, &x, &unitError) || !writer.Write(x)) return false;
    }
    return writer.Finish();
  };

  // Standard output gets the units and nothing else; the summary line is printed only when a file
  // was written.
  if (output.empty() || output == "-") {
    bool ok = produce([](std::string_view bytes) {
      return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    });
    // The flush result is checked too, because a buffered write can fail only when it is flushed.
    if (std::fflush(stdout) != 0) ok = false;
    // A conversion error comes first because it also leaves ok false.
    if (!unitError.empty())
      Complain(doc.name + ": " + unitError);
    else if (!ok)
      Complain("cannot write to standard output");
    return ok ? 0 : kExitFailed;
  }
  bool written = WriteOutputFile(
      output,
      [&](platform::DurableWriter& out) {
        platform::FileResult result;
        bool ok = produce([&](std::string_view bytes) {
          result = out.Write(bytes);
          return result.ok();
        });
        // produce failed while the last write succeeded, so the cause is a unit conversion; it is
        // made a failure result so that WriteOutputFile sees the callback fail.
        if (!ok && result.ok())
          result = platform::FileResult::Failure(EINVAL, doc.name + ": " + unitError);
        return result;
      },
      &error);
  if (!written) {
    Complain(error);
    return kExitFailed;
  }
  std::printf("extracted %zu segments (%zu translated) of %s to %s\n",
              segments.units.numbers().size(), translated, doc.name.c_str(), output.c_str());
  return 0;
}

}  // namespace zev::zevhost
