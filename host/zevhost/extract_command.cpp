// zevhost extract FOLDER DOC [-o FILE.xlf|FILE.tsv] [--tsv]
#include <cstdio>

#include "commands.h"
#include "zev/platform/code_page.h"
#include "zev/platform/file_ops.h"
#include "zev/workbench/language_codes.h"

namespace zev::zevhost {

const char* const kExtractUsage =
    "usage: zevhost extract FOLDER DOC [-o FILE] [--tsv]\n"
    "\n"
    "Writes the document's translatable segments as XLIFF 1.2 to FILE (default:\n"
    "standard output): one trans-unit per segment, its id the segment number, the\n"
    "source, the target when the segment is translated, and notes with the\n"
    "segment's opening markup and its not-translatable neighbours. Tags inside a\n"
    "text are <ph> codes that the translation must keep. A FILE ending in .tsv,\n"
    "or --tsv, gives a tab-separated list instead: segment, source, target.\n"
    "Texts are converted from the ANSI code page ($ZEV_ANSI_CP, default 1252).\n";

int RunExtractCommand(int argc, char** argv) {
  Arguments args;
  int code = 0;
  if (!ParseCommandLine(argc, argv, 2, {"tsv"}, {"output"}, kExtractUsage, &args, &code))
    return code;
  if (args.positional().size() != 2) {
    Complain("extract takes FOLDER and DOC");
    std::fputs(kExtractUsage, stderr);
    return kExitUsage;
  }
  OpenDocument doc;
  if (!ResolveDocument(args.positional()[0], args.positional()[1], workbench::LockMode::Shared,
                       &doc, &code))
    return code;
  workbench::MarkupTable table;
  std::string error;
  if (!workbench::LoadMarkupTable(doc.properties.markup, &table, &error)) {
    Complain(error);
    return kExitUsage;
  }
  DocumentSegments segments;
  if (!LoadDocumentSegments(doc, table, &segments)) return kExitFailed;

  std::string output = args.Value("output");
  bool tsv =
      args.Has("tsv") || (output.size() > 4 && output.compare(output.size() - 4, 4, ".tsv") == 0);
  int codePage = table.DocumentCodePage();
  std::string content;
  if (tsv) {
    std::vector<workbench::TsvRow> rows;
    if (!workbench::UnitsToTsv(segments.units, codePage, &rows, &error)) {
      Complain(doc.name + ": " + error);
      return kExitFailed;
    }
    content = workbench::FormatTsv(rows);
  } else {
    workbench::XliffFile file;
    file.original = doc.name;
    file.sourceLanguage = workbench::LanguageCode(doc.properties.sourceLanguage);
    file.targetLanguage = workbench::LanguageCode(doc.properties.targetLanguage);
    file.datatype = table.name == "ZEVANSI" ? "plaintext" : "x-" + table.name;
    if (!workbench::UnitsToXliff(segments.units, codePage, &file, &error)) {
      Complain(doc.name + ": " + error);
      return kExitFailed;
    }
    content = workbench::FormatXliff(file);
  }

  std::size_t translated = 0;
  for (const workbench::Unit& u : segments.units) translated += u.translated;
  if (output.empty() || output == "-") {
    std::fwrite(content.data(), 1, content.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : kExitFailed;
  }
  if (!WriteOutputFile(
          output, [&content](platform::DurableWriter& out) { return out.Write(content); },
          &error)) {
    Complain(error);
    return kExitFailed;
  }
  std::printf("extracted %zu segments (%zu translated) of %s to %s\n", segments.units.size(),
              translated, doc.name.c_str(), output.c_str());
  return 0;
}

}  // namespace zev::zevhost
