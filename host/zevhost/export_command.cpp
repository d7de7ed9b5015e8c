// zevhost export FOLDER DOC [--source] [-o FILE]
#include <cstdio>

#include "commands.h"
#include "exit_session.h"
#include "terminal.h"
#include "zev/platform/durable_file.h"
#include "zev/platform/file_ops.h"
#include "zev/workbench/folder_transaction.h"

namespace zev::zevhost {

const char* const kExportUsage =
    "usage: zevhost export FOLDER DOC [--source] [-o FILE] [--answer A]...\n"
    "\n"
    "Writes the translated document in its own form:\n"
    "  1. calls the exit's ZEVPREUNSEG2 on STARGET/DOC (it may hand back a new\n"
    "     segmented file, which then takes STARGET/DOC's place);\n"
    "  2. removes the segment markup and writes the text to TARGET/DOC;\n"
    "  3. calls ZEVPOSTUNSEG2, which rewrites TARGET/DOC in place.\n"
    "--source exports the source document the same way, from SSOURCE/DOC to\n"
    "SOURCE.EXP/DOC. -o FILE also copies the result to FILE. When a step fails the\n"
    "folder is left as it was.\n";

// Steps run in order: options, the two names, scripted answers, then the document under an
// exclusive lock, then the exit. The code-page scope stays active for the remaining calls.
// Failures up to opening the exit give the usage code or ResolveDocument's code; later failures
// give kExitFailed.
int RunExportCommand(int argc, char** argv) {
  Arguments args;
  int code = 0;
  if (!ParseCommandLine(argc, argv, 2, {"source"}, {"output", "answer"}, kExportUsage, &args,
                        &code))
    return code;
  if (args.positional().size() != 2) {
    Complain("export takes FOLDER and DOC");
    std::fputs(kExportUsage, stderr);
    return kExitUsage;
  }
  std::vector<platform::BoxAnswer> answers;
  if (!ScriptedAnswers(args, &answers)) return kExitUsage;
  OpenDocument doc;
  if (!ResolveDocument(args.positional()[0], args.positional()[1], workbench::LockMode::Exclusive,
                       &doc, &code))
    return code;
  std::unique_ptr<ExitSession> exit = ExitSession::OpenOrComplain(doc.properties.markup);
  if (!exit) return kExitUsage;
  DocumentCodePageScope codePageScope(DocumentCodePage(doc.properties, exit->table()));
  std::string error;
  bool source = args.Has("source");
  const std::string& segmented = source ? doc.files.segmentedSource : doc.files.segmentedTarget;
  const std::string& destination = source ? doc.files.sourceExport : doc.files.target;
  auto fail = [&](const std::string& message) {
    // Adds "(interrupted)" when Ctrl-C was seen, since Unless then turns the step into a failure.
    Complain(message + (Interrupted() ? " (interrupted)" : "") + "; the folder is left as it was");
    return kExitFailed;
  };

  TerminalBoxes boxes(answers);
  std::string produced;
  // Passed to the exit as 1. PreUnseg leaves it unchanged when the exit has no such entry point.
  std::int32_t doneFlag = 1;
  if (exit->PreUnseg(segmented, &produced, &doneFlag) == 0) {
    // Only a file the exit made in place of the segmented file is removed; the segmented file
    // itself is never removed. The disk hint uses the segmented file's size, or 0 when that size
    // is unknown.
    if (!produced.empty() && produced != segmented) platform::RemoveFile(produced);
    return fail("ZEVPREUNSEG2 of " + exit->table().library + " failed" +
                FullDiskHint(doc.folderPath, platform::FileSize(segmented).value_or(0)));
  }
  std::string text;
  // The exit's own output file is read instead of the segmented file, then removed whether or not
  // it could be read.
  bool ownFile = !produced.empty() && produced != segmented;
  bool readable = ReadWholeFile(ownFile ? produced : segmented, &text, &error);
  if (ownFile) platform::RemoveFile(produced);
  if (!readable) return fail(error + (ownFile ? " (made by ZEVPREUNSEG2)" : ""));

  // Nothing is committed until unsegmenting, ZEVPOSTUNSEG2 and the optional -o copy have all
  // succeeded.
  workbench::FolderTransaction changes(doc.lock, "export " + doc.name);
  if (!changes.Write(destination, exits::UnsegmentText(text), &error)) return fail(error);
  if (exit->PostUnseg(destination) == 0)
    return fail("ZEVPOSTUNSEG2 of " + exit->table().library + " failed on " + destination +
                FullDiskHint(doc.folderPath, platform::FileSize(destination).value_or(0)));
  std::string output = args.Value("output");
  // The copy is made from the destination before the commit, so a failed copy also counts as a
  // failed export.
  if (!output.empty() && !CopyToOutputFile(destination, output, &error)) return fail(error);
  if (!changes.Commit(&error)) return fail(error);
  std::printf("exported %s to %s\n", doc.name.c_str(), destination.c_str());
  if (!output.empty()) std::printf("copied to %s\n", output.c_str());
  return 0;
}

}  // namespace zev::zevhost
