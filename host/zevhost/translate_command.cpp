// zevhost translate FOLDER DOC FILE.xlf|FILE.tsv [--accept-refused]
#include <cstdio>
#include <map>

#include "commands.h"
#include "exit_session.h"
#include "zev/platform/code_page.h"
#include "zev/workbench/folder_transaction.h"

namespace zev::zevhost {

const char* const kTranslateUsage =
    "usage: zevhost translate FOLDER DOC FILE.xlf|FILE.tsv [--accept-refused] [--answer A]...\n"
    "\n"
    "Takes the translations in FILE (XLIFF as extract writes it, or a tab-separated\n"
    "list \"segment<TAB>target\" or \"segment<TAB>source<TAB>target\") into the\n"
    "document's segmented target. Each translation goes through the exit's\n"
    "ZEVCHECKSEG; a refused one is reported with the exit's message and left\n"
    "untranslated, unless --accept-refused is given. Units without a target, with\n"
    "an empty one or in the state new or needs-translation are passed over.\n"
    "A FILE that is not well-formed, names segments the document does not have or\n"
    "that are not translatable, or holds characters the ANSI code page cannot\n"
    "store changes nothing. Exit code 3: some translations were refused and left\n"
    "out, the others were taken.\n";

namespace {

bool EndsWith(const std::string& text, const char* suffix) {
  std::string s = suffix;
  return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

// Records the exit's boxes of one check and answers each with its default.
class BoxCollector {
 public:
  BoxCollector() {
    previous_ = platform::SetBoxPresenter([this](const platform::Box& box) {
      boxes_.push_back(box);
      return box.defaultAnswer;
    });
  }
  ~BoxCollector() { platform::SetBoxPresenter(std::move(previous_)); }
  BoxCollector(const BoxCollector&) = delete;
  BoxCollector& operator=(const BoxCollector&) = delete;

  std::string TakeMessages() {
    std::string text;
    for (const platform::Box& b : boxes_) {
      std::string flat = b.text;
      for (char& c : flat)
        if (c == '\n') c = ' ';
      while (flat.find("  ") != std::string::npos) flat.erase(flat.find("  "), 1);
      text += (text.empty() ? "" : " / ") + b.title + ": " + flat;
    }
    boxes_.clear();
    return text.empty() ? "(no message)" : text;
  }

 private:
  std::vector<platform::Box> boxes_;
  platform::BoxPresenter previous_;
};

}  // namespace

int RunTranslateCommand(int argc, char** argv) {
  Arguments args;
  int code = 0;
  if (!ParseCommandLine(argc, argv, 2, {"accept-refused"}, {"answer"}, kTranslateUsage, &args,
                        &code))
    return code;
  if (args.positional().size() != 3) {
    Complain("translate takes FOLDER, DOC and FILE");
    std::fputs(kTranslateUsage, stderr);
    return kExitUsage;
  }
  OpenDocument doc;
  if (!ResolveDocument(args.positional()[0], args.positional()[1], workbench::LockMode::Exclusive,
                       &doc, &code))
    return code;
  std::unique_ptr<ExitSession> exit = ExitSession::OpenOrComplain(doc.properties.markup);
  if (!exit) return kExitUsage;
  std::string error;
  DocumentSegments segments;
  if (!LoadDocumentSegments(doc, exit->table(), &segments)) return kExitFailed;
  std::set<std::uint32_t> notTranslatable;
  for (const exits::MarkedSegment& s : segments.source)
    if (!s.kind.empty() && !s.translatable()) notTranslatable.insert(s.number);

  const std::string& path = args.positional()[2];
  std::string content;
  if (!ReadWholeFile(path, &content)) {
    Complain("cannot read " + path);
    return kExitUsage;
  }
  int codePage = exit->table().DocumentCodePage();
  std::vector<workbench::Translation> translations;
  std::vector<std::string> problems;
  if (EndsWith(path, ".tsv") || EndsWith(path, ".txt")) {
    std::vector<workbench::TsvRow> rows;
    if (!workbench::ParseTsv(content, &rows, &error)) {
      Complain(path + ": " + error + "; nothing was changed");
      return kExitUsage;
    }
    workbench::TranslationsFromTsv(rows, segments.units, notTranslatable, codePage, &translations,
                                   &problems);
  } else {
    workbench::XliffFile file;
    if (!workbench::ParseXliff(path, &file, &error)) {
      Complain(error + "; nothing was changed");
      return kExitUsage;
    }
    if (!file.original.empty() && file.original != doc.name) {
      Complain(path + " translates \"" + file.original + "\", not " + doc.name +
               "; nothing was changed");
      return kExitUsage;
    }
    workbench::TranslationsFromXliff(file, segments.units, notTranslatable, codePage, &translations,
                                     &problems);
  }
  if (!problems.empty()) {
    for (const std::string& p : problems) Complain(path + ": " + p);
    Complain("nothing was changed");
    return kExitUsage;
  }

  std::map<std::uint32_t, const workbench::Unit*> units;
  for (const workbench::Unit& u : segments.units) units[u.number] = &u;
  std::map<std::uint32_t, exits::MarkedSegment*> targets;
  for (exits::MarkedSegment& s : segments.target)
    if (s.translatable()) targets[s.number] = &s;

  std::size_t applied = 0, unchanged = 0, refused = 0, forced = 0;
  {
    BoxCollector boxes;
    for (const workbench::Translation& t : translations) {
      const workbench::Unit& unit = *units.at(t.number);
      exits::MarkedSegment& target = *targets.at(t.number);
      std::string text = workbench::TargetSegmentText(unit, t.core);
      if (unit.translated && target.text == text) {
        ++unchanged;
        continue;
      }
      if (exit->CheckSeg(unit.sourceText, workbench::CheckedText(unit, t.core)) == 0) {
        std::string messages = boxes.TakeMessages();
        if (!args.Has("accept-refused")) {
          ++refused;
          std::fprintf(stderr, "segment %u refused, left untranslated: %s\n", t.number,
                       messages.c_str());
          continue;
        }
        ++forced;
        std::fprintf(stderr, "segment %u refused, taken all the same: %s\n", t.number,
                     messages.c_str());
      }
      boxes.TakeMessages();
      target.text = text;
      segments.translated.insert(t.number);
      ++applied;
    }
  }

  if (Interrupted()) {
    Complain("interrupted; nothing was changed");
    return kExitFailed;
  }
  if (applied > 0) {
    workbench::FolderTransaction changes(doc.lock, "translate " + doc.name);
    if (!changes.Plan({doc.files.segmentedTarget, doc.files.translated}, &error) ||
        !changes.Write(doc.files.segmentedTarget, exits::FormatSegmentedText(segments.target),
                       &error) ||
        !changes.Write(doc.files.translated, workbench::FormatNumberSet(segments.translated) + "\n",
                       &error) ||
        !changes.Commit(&error)) {
      Complain(error + "; the folder is left as it was");
      return kExitFailed;
    }
  }
  std::printf("%s: %zu translations taken, %zu refused and left out, %zu unchanged\n",
              doc.name.c_str(), applied, refused, unchanged);
  if (forced > 0) std::printf("%zu of them were refused by the exit\n", forced);
  return refused > 0 ? kExitRefused : 0;
}

}  // namespace zev::zevhost
