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
#include "zev/workbench/segmented_check.h"
#include "zev/workbench/text_encoding.h"

namespace zev::zevhost {

// Shown by help and on a wrong argument count, and handed to ParseCommandLine.
const char* const kImportUsage =
    "usage: zevhost import FOLDER FILE [--markup NAME] [--name DOC] [--source-lang L]\n"
    "                      [--target-lang L] [--long-name TEXT] [--code-page CP]\n"
    "                      [--replace] [--answer A]... [--wait SECONDS]\n"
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
    "document again (its translations are lost). --answer answers the exit's boxes.\n"
    "--code-page CP is the code page of the prepared text (a number, or UTF-8,\n"
    "Shift-JIS, EUC-JP, EUC-KR; default: the folder's, else the markup's); the\n"
    "import refuses a text that does not decode in it. The exits see a double-byte\n"
    "code page as the ANSI code page in every call for the document.\n"
    "A text holding segment markup of its own (\":eqff.\") is refused.\n";

int RunImportCommand(int argc, char** argv) {
  Arguments args;
  int code = 0;
  // --replace is the only bare flag; every other option takes a value, and --answer may be
  // repeated.
  if (!ParseCommandLine(
          argc, argv, 2, {"replace"},
          {"markup", "name", "source-lang", "target-lang", "long-name", "code-page", "answer"},
          kImportUsage, &args, &code))
    return code;
  if (args.positional().size() != 2) {
    Complain("import takes FOLDER and FILE");
    std::fputs(kImportUsage, stderr);
    return kExitUsage;
  }
  std::vector<platform::BoxAnswer> answers;
  // The scripted answers feed the exit's message boxes through TerminalBoxes below.
  if (!ScriptedAnswers(args, &answers)) return kExitUsage;
  const std::string& file = args.positional()[1];
  // The document name defaults to FILE's last path part: "in/guide.txt" gives guide.txt.
  std::string name = args.Value("name", platform::FileNameOf(file));
  if (!host::IsValidDocumentName(name) || name[0] == '.' || !IsPrintableName(name)) {
    Complain("invalid document name \"" + name +
             "\": no directory part, no leading period, no control characters (give --name)");
    return kExitUsage;
  }
  for (const char* option : {"source-lang", "target-lang", "long-name"}) {
    if (args.Has(option) && !IsPrintableName(args.Value(option))) {
      Complain("--" + std::string(option) + " \"" + args.Value(option) +
               "\" holds a control character");
      return kExitUsage;
    }
  }
  // FileExists is false for a directory as well, which the message tells apart from a missing
  // path.
  if (!platform::FileExists(file)) {
    Complain("cannot read " + file +
             (platform::PathExists(file) ? ": not a regular file" : ": no such file"));
    return kExitUsage;
  }
  // 0 means no --code-page was given; the default is chosen once the markup table is known.
  int givenCodePage = 0;
  std::string error;
  if (args.Has("code-page") &&
      !workbench::ParseCodePage(args.Value("code-page"), &givenCodePage, &error)) {
    Complain(error);
    return kExitUsage;
  }
  // The exclusive lock is held until return, and the transaction below works through it.
  LockedFolder folder;
  if (!LockFolder(args.positional()[0], workbench::LockMode::Exclusive, &folder, &code))
    return code;
  const std::string& folderPath = folder.path;
  // Re-importing an existing document requires --replace.
  if (workbench::DocumentExists(folderPath, name) && !args.Has("replace")) {
    Complain("folder " + args.positional()[0] + " already has a document " + name +
             " (--replace imports it again, --name gives another name)");
    return kExitUsage;
  }
  // Markup and languages fall back on the folder's properties; the long name falls back on FILE's
  // printable name instead.
  host::Properties defaults = host::ReadFolderProperties(folderPath);
  host::Properties properties;
  properties.markup = args.Value("markup", defaults.markup);
  properties.sourceLanguage = args.Value("source-lang", defaults.sourceLanguage);
  properties.targetLanguage = args.Value("target-lang", defaults.targetLanguage);
  properties.longName = args.Value("long-name", Printable(platform::FileNameOf(file)));
  if (properties.markup.empty()) {
    Complain("no markup: give --markup NAME (zevhost markup list shows them)");
    return kExitUsage;
  }
  std::unique_ptr<ExitSession> exit = ExitSession::OpenOrComplain(properties.markup);
  // OpenOrComplain has already reported why the exit could not be opened.
  if (!exit) return kExitUsage;
  // The document records the table's own name rather than the string that was given.
  properties.markup = exit->table().name;
  // The code page is fixed at import, so that a later change of a setting
  // never makes the folder read its files in another.
  if (givenCodePage == 0) {
    host::Properties none;
    none.codePage = defaults.codePage;
    givenCodePage = DocumentCodePage(none, exit->table());
  }
  properties.codePage = std::to_string(givenCodePage);
  DocumentCodePageScope codePageScope(givenCodePage);

  workbench::DocumentFiles files = workbench::FilesOf(folderPath, name);
  // Every change goes through the transaction; fail rolls it back and reports whether the folder
  // is left as it was, returning kExitFailed unless told otherwise.
  workbench::FolderTransaction changes(folder.lock, "import " + name);
  auto fail = [&](const std::string& message, int exitCode = kExitFailed) {
    std::string why;
    bool back = changes.Rollback(&why);
    Complain(message + (Interrupted() ? " (interrupted)" : "") +
             (back ? "; the folder is left as it was" : "; " + why));
    return exitCode;
  };
  // All seven files the import may touch are named before any change.
  if (!changes.Plan({files.target, files.sourceExport, files.translated, files.properties,
                     files.source, files.segmentedSource, files.segmentedTarget},
                    &error))
    return fail(error);
  // The old target, export, translations and properties are removed, so a replaced document keeps
  // none of them.
  for (const std::string& old :
       {files.target, files.sourceExport, files.translated, files.properties})
    if (!changes.Remove(old, &error)) return fail(error);
  if (!changes.Copy(file, files.source, &error)) return fail(error);
  // The properties are written through WritePropertiesCopy at the path the transaction supplies.
  if (!changes.Edit(
          files.properties,
          [&](const std::string& path, std::string* why) {
            return WritePropertiesCopy(path, files.properties, properties, why);
          },
          &error))
    return fail(error);

  // The document is written at least twice: the segmented source and target.
  std::uint64_t needed = 2 * platform::FileSize(files.source).value_or(0);
  TerminalBoxes boxes(answers);
  RouteProgress route;
  std::string produced;
  std::int32_t noSegmentFlag = 0;
  {
    ProgressBar bar("ZEVPRESEG2");
    // PreSeg returns 0 on failure; on success it names the prepared file in produced and may set
    // noSegmentFlag to 1.
    if (exit->PreSeg(files.source, &produced, &noSegmentFlag, &bar) == 0) {
      // The prepared file is removed unless it is the source itself, which the transaction still
      // owns.
      if (!produced.empty() && produced != files.source) platform::RemoveFile(produced);
      return fail("the exit " + exit->table().library + " could not prepare " + name +
                  " (ZEVPRESEG2 failed)" + FullDiskHint(folderPath, needed));
    }
  }
  std::string prepared;
  // A missing name and an unreadable file both count as no file.
  bool readable = !produced.empty() && ReadWholeFile(produced, &prepared, &error);
  // The host owns the produced file once the exit has named it.
  if (!produced.empty() && produced != files.source) platform::RemoveFile(produced);
  if (!readable) {
    return fail("the exit " + exit->table().library + " produced no file for " + name +
                (produced.empty() ? std::string() : " (" + error + ")"));
  }
  // Some exits report success even when their preparation failed; the host
  // takes their word, but an empty result from a non-empty source is worth
  // a warning.
  std::optional<std::uint64_t> sourceSize = platform::FileSize(files.source);
  // An empty result from an empty source passes without a word.
  if (prepared.empty() && sourceSize && *sourceSize > 0) {
    Complain("warning: the exit " + exit->table().library + " prepared an empty file from " + name +
             " (" + std::to_string(*sourceSize) + " bytes); the document has no segments");
  }
  std::size_t offset = 0;
  // On failure, offset holds the position of the first text that does not decode; LineOf turns it
  // into a line for the message.
  if (!workbench::CheckCodePage(givenCodePage, prepared, &offset, &error)) {
    return fail(workbench::LineOf(prepared, offset) + " of the prepared text of " + name + ": " +
                    error +
                    "; give the document's code page with --code-page (Shift-JIS or 932, "
                    "EUC-JP or 20932, EUC-KR or 51949, UTF-8 or 65001 ...)",
                kExitUsage);
  }
  // Text the exit segmented is checked as segmented text; otherwise the prepared text is checked
  // before the host segments it.
  bool clean = noSegmentFlag == 1 ? workbench::CheckSegmentedText(prepared, &error)
                                  : workbench::CheckPreparedText(prepared, &error);
  if (!clean) {
    return fail(error + " (" + (noSegmentFlag == 1 ? "the segmented text" : "the prepared text") +
                    " of " + name + " from the exit " + exit->table().library +
                    "); a document that holds segment markup cannot be imported",
                kExitUsage);
  }
  std::string segmented;
  if (noSegmentFlag == 1) {
    // With noSegmentFlag 1 the exit's text is taken as it is and the host does not segment it.
    segmented = std::move(prepared);
  } else {
    ProgressBar bar("segmenting");
    segmented = workbench::SegmentPreparedText(exit->table(), prepared,
                                               [&bar](int percent) { bar.Update(percent); });
  }
  // The prepared text's memory is released before the two writes.
  prepared = std::string();
  // Both files start identical; the target is the source until translations come in.
  if (!changes.Write(files.segmentedSource, segmented, &error) ||
      !changes.Write(files.segmentedTarget, segmented, &error))
    return fail(error);
  {
    ProgressBar bar("ZEVPOSTSEG2");
    if (exit->PostSeg(files.segmentedSource, files.segmentedTarget, &bar) == 0)
      return fail("ZEVPOSTSEG2 of " + exit->table().library + " failed" +
                  FullDiskHint(folderPath, needed));
  }
  {
    ProgressBar bar("ZEVPOSTTM2");
    if (exit->PostTm(files.segmentedTarget, &bar) == 0)
      return fail("ZEVPOSTTM2 of " + exit->table().library + " failed" +
                  FullDiskHint(folderPath, needed));
  }
  // The segmented source is read again for the counts, since ZEVPOSTSEG2 was called on the files
  // after they were written.
  if (!ReadWholeFile(files.segmentedSource, &segmented, &error) || !changes.Commit(&error))
    return fail(error);

  std::size_t total = 0, translatable = 0;
  for (const exits::SegmentView& s : exits::ParseSegmentedViews(segmented)) {
    // total counts views with a non-empty kind; translatable counts those that take a translation.
    total += !s.kind.empty();
    translatable += s.translatable();
  }
  std::printf(
      "imported %s into %s: %zu segments, %zu to translate (markup %s, %s, code page %d)\n",
      name.c_str(), args.positional()[0].c_str(), total, translatable, exit->table().name.c_str(),
      noSegmentFlag == 1 ? "segmented by the exit" : "segmented by the host", givenCodePage);
  return 0;
}

}  // namespace zev::zevhost
