// zevhost import FOLDER FILE [--markup NAME] ...
#include <cstdio>
#include <optional>

#include "commands.h"
#include "exit_session.h"
#include "terminal.h"
#include "zev/exits/segment_markup.h"
#include "zev/platform/file_ops.h"
#include "zev/workbench/folder_transaction.h"
#include "zev/workbench/host_segmenter.h"

namespace zev::zevhost {

const char* const kImportUsage =
    "usage: zevhost import FOLDER FILE [--markup NAME] [--name DOC] [--source-lang L]\n"
    "                      [--target-lang L] [--long-name TEXT] [--replace] [--answer A]...\n"
    "\n"
    "Puts FILE into the folder as document DOC (default: FILE's name) and segments it:\n"
    "  1. copies FILE to SOURCE/DOC and writes the document's properties (markup,\n"
    "     languages and long name; what is not given comes from the folder);\n"
    "  2. calls the exit's ZEVPRESEG2 on SOURCE/DOC;\n"
    "  3. segments the prepared file with the markup table, unless the exit did\n"
    "     (noSegmentFlag 1);\n"
    "  4. writes SSOURCE/DOC and STARGET/DOC (the target starts as the source);\n"
    "  5. calls ZEVPOSTSEG2 and ZEVPOSTTM2.\n"
    "When a step fails the folder is left as it was. --markup defaults to the\n"
    "folder's markup; zevhost markup list shows the markups. --replace imports a\n"
    "document again (its translations are lost). --answer answers the exit's boxes.\n";

int RunImportCommand(int argc, char** argv) {
  Arguments args;
  int code = 0;
  if (!ParseCommandLine(argc, argv, 2, {"replace"},
                        {"markup", "name", "source-lang", "target-lang", "long-name", "answer"},
                        kImportUsage, &args, &code))
    return code;
  if (args.positional().size() != 2) {
    Complain("import takes FOLDER and FILE");
    std::fputs(kImportUsage, stderr);
    return kExitUsage;
  }
  std::vector<platform::BoxAnswer> answers;
  if (!ScriptedAnswers(args, &answers)) return kExitUsage;
  std::string folderPath;
  if (!ResolveFolder(args.positional()[0], &folderPath)) return kExitUsage;
  const std::string& file = args.positional()[1];
  std::string name = args.Value("name", platform::FileNameOf(file));
  if (!host::IsValidDocumentName(name) || name[0] == '.') {
    Complain("invalid document name \"" + name + "\" (give --name)");
    return kExitUsage;
  }
  if (!platform::FileExists(file)) {
    Complain("cannot read " + file);
    return kExitUsage;
  }
  if (workbench::DocumentExists(folderPath, name) && !args.Has("replace")) {
    Complain("folder " + args.positional()[0] + " already has a document " + name +
             " (--replace imports it again, --name gives another name)");
    return kExitUsage;
  }
  host::Properties folder = host::ReadFolderProperties(folderPath);
  host::Properties properties;
  properties.markup = args.Value("markup", folder.markup);
  properties.sourceLanguage = args.Value("source-lang", folder.sourceLanguage);
  properties.targetLanguage = args.Value("target-lang", folder.targetLanguage);
  properties.longName = args.Value("long-name", platform::FileNameOf(file));
  if (properties.markup.empty()) {
    Complain("no markup: give --markup NAME (zevhost markup list shows them)");
    return kExitUsage;
  }
  std::unique_ptr<ExitSession> exit = ExitSession::OpenOrComplain(properties.markup);
  if (!exit) return kExitUsage;
  properties.markup = exit->table().name;
  std::string error;

  workbench::DocumentFiles files = workbench::FilesOf(folderPath, name);
  workbench::FolderTransaction changes;
  auto fail = [&](const std::string& message) {
    Complain(message + (Interrupted() ? " (interrupted)" : "") + "; the folder is left as it was");
    return kExitFailed;
  };
  for (const std::string& old :
       {files.target, files.sourceExport, files.translated, files.properties})
    if (!changes.Remove(old, &error)) return fail(error);
  if (!changes.Copy(file, files.source, &error)) return fail(error);
  if (!host::WriteDocumentProperties(folderPath, name, properties))
    return fail("cannot write the properties of " + name);

  TerminalBoxes boxes(answers);
  RouteProgress route;
  std::string produced;
  std::int32_t noSegmentFlag = 0;
  {
    ProgressBar bar("ZEVPRESEG2");
    if (exit->PreSeg(files.source, &produced, &noSegmentFlag, &bar) == 0) {
      if (!produced.empty() && produced != files.source) platform::RemoveFile(produced);
      return fail("the exit " + exit->table().library + " could not prepare " + name +
                  " (ZEVPRESEG2 failed)");
    }
  }
  std::string prepared;
  bool readable = !produced.empty() && ReadWholeFile(produced, &prepared);
  // The host owns the produced file once the exit has named it.
  if (!produced.empty() && produced != files.source) platform::RemoveFile(produced);
  if (!readable) {
    return fail("the exit " + exit->table().library + " produced no file for " + name +
                (produced.empty() ? std::string() : " (" + produced + " cannot be read)"));
  }
  // Some exits report success even when their preparation failed; the host
  // takes their word, but an empty result from a non-empty source is worth
  // a warning.
  std::optional<std::uint64_t> sourceSize = platform::FileSize(files.source);
  if (prepared.empty() && sourceSize && *sourceSize > 0) {
    Complain("warning: the exit " + exit->table().library + " prepared an empty file from " + name +
             " (" + std::to_string(*sourceSize) + " bytes); the document has no segments");
  }
  std::string segmented;
  if (noSegmentFlag == 1) {
    segmented = std::move(prepared);
  } else {
    ProgressBar bar("segmenting");
    segmented = workbench::SegmentPreparedText(exit->table(), prepared,
                                               [&bar](int percent) { bar.Update(percent); });
  }
  if (!changes.Write(files.segmentedSource, segmented, &error) ||
      !changes.Write(files.segmentedTarget, segmented, &error))
    return fail(error);
  {
    ProgressBar bar("ZEVPOSTSEG2");
    if (exit->PostSeg(files.segmentedSource, files.segmentedTarget, &bar) == 0)
      return fail("ZEVPOSTSEG2 of " + exit->table().library + " failed");
  }
  {
    ProgressBar bar("ZEVPOSTTM2");
    if (exit->PostTm(files.segmentedTarget, &bar) == 0)
      return fail("ZEVPOSTTM2 of " + exit->table().library + " failed");
  }
  changes.Commit();

  std::string result;
  ReadWholeFile(files.segmentedSource, &result);
  std::size_t total = 0, translatable = 0;
  for (const exits::MarkedSegment& s : exits::ParseSegmentedText(result)) {
    total += !s.kind.empty();
    translatable += s.translatable();
  }
  std::printf("imported %s into %s: %zu segments, %zu to translate (markup %s, %s)\n", name.c_str(),
              args.positional()[0].c_str(), total, translatable, exit->table().name.c_str(),
              noSegmentFlag == 1 ? "segmented by the exit" : "segmented by the host");
  return 0;
}

}  // namespace zev::zevhost
