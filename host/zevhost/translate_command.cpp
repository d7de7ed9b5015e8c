// zevhost translate FOLDER DOC FILE.xlf|FILE.tsv [--accept-refused]
#include <cstdio>
#include <map>

#include "commands.h"
#include "exit_session.h"
#include "zev/platform/code_page.h"
#include "zev/platform/input_file.h"
#include "zev/workbench/byte_limit.h"
#include "zev/workbench/folder_transaction.h"

namespace zev::zevhost {

const char* const kTranslateUsage =
    "usage: zevhost translate FOLDER DOC FILE.xlf|FILE.tsv|- [--tsv] [--accept-refused]\n"
    "                         [--force] [--max-size BYTES] [--answer A]... [--wait SECONDS]\n"
    "\n"
    "Takes the translations in FILE (XLIFF as extract writes it, or a tab-separated\n"
    "list \"segment<TAB>target\" or \"segment<TAB>source<TAB>target\"; \"-\" reads\n"
    "standard input, XLIFF unless --tsv) into the document's segmented target.\n"
    "Each translation goes through the exit's ZEVCHECKSEG; a refused one is\n"
    "reported with the exit's message and left untranslated, unless\n"
    "--accept-refused is given. A translation that holds segment markup, or makes\n"
    "a text longer than its format can store, is always refused. A unit whose\n"
    "source is no longer the document's segment (the document was imported again\n"
    "since FILE was extracted) is refused as stale, unless --force is given.\n"
    "Units without a target, with an empty one or in the state new or\n"
    "needs-translation are passed over.\n"
    "A FILE that is not well-formed, names segments the document does not have or\n"
    "that are not translatable, holds characters the document's code page cannot\n"
    "store, is not a regular file or is larger than --max-size (default 1G) changes\n"
    "nothing. Exit code 3: some translations were refused and left out, the\n"
    "others were taken.\n";

namespace {

// Compares only the last bytes, so ".tsv" matches "a.tsv" but not "a.TSV".
bool EndsWith(const std::string& text, const char* suffix) {
  std::string s = suffix;
  return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

// Records the exit's boxes of one check and answers each with its default.
class BoxCollector {
 public:
  // The presenter captures `this`, so boxes go to this object only while it lives; the destructor
  // puts back the one it replaced.
  BoxCollector() {
    previous_ = platform::SetBoxPresenter([this](const platform::Box& box) {
      boxes_.push_back(box);
      return box.defaultAnswer;
    });
  }
  ~BoxCollector() { platform::SetBoxPresenter(std::move(previous_)); }
  BoxCollector(const BoxCollector&) = delete;
  BoxCollector& operator=(const BoxCollector&) = delete;

  // Joins the boxes recorded since the last call with " / ", each as "title: text". Newlines
  // become spaces and runs of spaces shrink to one, so "a\n\nb" becomes "a b". The list is
  // cleared, so the next check starts empty.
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

namespace {

// 1 << 30 bytes, the 1G default of --max-size.
constexpr std::uint64_t kDefaultMaxSize = std::uint64_t{1} << 30;

// The largest size a file can have.
constexpr std::uint64_t kLargestMaxSize = INT64_MAX;

// Reads the translations of the file into `intake`; false with the
// complaint made when the file itself is wrong.
bool ReadTranslations(const std::string& path, bool tsv, const OpenDocument& doc,
                      std::uint64_t maxSize, workbench::TranslationIntake* intake) {
  // The size limit is applied when the file is opened, so an oversized file is refused before any
  // of it is read.
  platform::InputFile input;
  if (platform::FileResult r = input.Open(path, maxSize); !r) {
    Complain(r.message() + "; nothing was changed");
    return false;
  }
  // Every TSV row goes to the intake; a read error discards the whole run, even when rows were
  // already taken.
  if (tsv) {
    workbench::TsvReader reader(input);
    workbench::TsvRow row;
    while (reader.Next(&row)) intake->Take(row);
    if (!reader.error().empty()) {
      Complain(reader.error() + "; nothing was changed");
      return false;
    }
    return true;
  }
  workbench::XliffReader reader(input);
  if (!reader.ReadHeader()) {
    Complain(reader.error() + "; nothing was changed");
    return false;
  }
  // An XLIFF file with no original name is accepted for any document; a named one must match the
  // document's name exactly.
  const std::string& original = reader.header().original;
  if (!original.empty() && original != doc.name) {
    Complain(input.name() + " translates \"" + original + "\", not " + doc.name +
             "; nothing was changed");
    return false;
  }
  workbench::XliffUnit unit;
  while (reader.Next(&unit)) intake->Take(unit);
  if (!reader.error().empty()) {
    Complain(reader.error() + "; nothing was changed");
    return false;
  }
  return true;
}

// Writes the segmented target piece by piece: no second copy of it.
platform::FileResult WriteSegments(const std::vector<exits::SegmentView>& segments,
                                   platform::DurableWriter& out) {
  // Pieces are flushed once they reach 65536 bytes. The final Write sends whatever remains,
  // possibly an empty piece.
  std::string piece;
  platform::FileResult r;
  for (const exits::SegmentView& s : segments) {
    piece += exits::StartTagOf(s);
    piece += s.text;
    piece += exits::EndTagOf(s);
    if (piece.size() >= (1u << 16)) {
      r = out.Write(piece);
      piece.clear();
      if (!r) return r;
    }
  }
  return out.Write(piece);
}

}  // namespace

// The run has several steps. It checks the operands and --max-size and locks the document
// exclusively. It loads its segments under the exit's code page and reads the whole file into the
// intake. Any problem there stops the run before any change is made. Each translation is then
// checked in memory, and accepted ones are written back in one transaction. Refused translations
// set the exit code to kExitRefused.
int RunTranslateCommand(int argc, char** argv) {
  Arguments args;
  int code = 0;
  if (!ParseCommandLine(argc, argv, 2, {"accept-refused", "force", "tsv"}, {"answer", "max-size"},
                        kTranslateUsage, &args, &code))
    return code;
  if (args.positional().size() != 3) {
    Complain("translate takes FOLDER, DOC and FILE");
    std::fputs(kTranslateUsage, stderr);
    return kExitUsage;
  }
  std::uint64_t maxSize = kDefaultMaxSize;
  if (args.Has("max-size") && !ParseByteSize(args.Value("max-size"), kLargestMaxSize, &maxSize)) {
    Complain(
        "--max-size takes a size in bytes, with K, M or G for kilo-, mega- or gigabytes, "
        "from 1 to " +
        std::to_string(kLargestMaxSize) + " bytes; not \"" + args.Value("max-size") + "\"");
    return kExitUsage;
  }
  OpenDocument doc;
  // The exclusive lock keeps the document fixed between loading its segments and writing them
  // back.
  if (!ResolveDocument(args.positional()[0], args.positional()[1], workbench::LockMode::Exclusive,
                       &doc, &code))
    return code;
  std::unique_ptr<ExitSession> exit = ExitSession::OpenOrComplain(doc.properties.markup);
  if (!exit) return kExitUsage;
  int codePage = DocumentCodePage(doc.properties, exit->table());
  // The scope covers the rest of the command, including the exit's checks and the write.
  DocumentCodePageScope codePageScope(codePage);
  std::string error;
  DocumentSegments segments;
  if (!LoadDocumentSegments(doc, exit->table(), &segments)) return kExitFailed;

  const std::string& path = args.positional()[2];
  // "-" without --tsv is read as XLIFF, since only the flag or a .tsv or .txt ending selects TSV.
  bool tsv = args.Has("tsv") || EndsWith(path, ".tsv") || EndsWith(path, ".txt");
  workbench::TranslationIntake intake(segments.units, codePage);
  if (!ReadTranslations(path, tsv, doc, maxSize, &intake)) return kExitUsage;
  // problems() can hold fewer entries than problemCount(); the rest are only counted. Any problem
  // aborts the run before a single translation is applied.
  if (intake.problemCount() > 0) {
    std::string name = path == "-" ? "standard input" : path;
    for (const std::string& p : intake.problems()) Complain(name + ": " + p);
    if (intake.problemCount() > intake.problems().size())
      Complain("... and " + std::to_string(intake.problemCount() - intake.problems().size()) +
               " more problems");
    Complain("nothing was changed");
    return kExitUsage;
  }

  std::size_t applied = 0, unchanged = 0, refused = 0, forced = 0, stale = 0;
  // Refusals are reported on standard error as they happen; the totals are printed at the end.
  auto refuse = [&](std::uint32_t number, const std::string& why) {
    ++refused;
    std::fprintf(stderr, "segment %u refused, left untranslated: %s\n", number,
                 Printable(why).c_str());
  };
  {
    // The block limits the collector to the checking loop, so the previous presenter is back
    // before the folder is written.
    BoxCollector boxes;
    for (const workbench::Translation& t : intake.translations()) {
      workbench::Unit unit = segments.units.Make(t.number, false);
      exits::SegmentView& target = segments.target[segments.units.TargetIndex(t.number)];
      // Without --force a stale unit is refused and counted both as stale and as refused.
      if (!t.stale.empty()) {
        if (!args.Has("force")) {
          ++stale;
          refuse(t.number, "stale: " + t.stale + " (--force takes it all the same)");
          continue;
        }
        std::fprintf(stderr, "segment %u is stale, taken all the same: %s\n", t.number,
                     Printable(t.stale).c_str());
      }
      std::string text = workbench::TargetSegmentText(unit, t.core);
      // The same text on an already translated segment counts as unchanged: no check runs and
      // nothing is written for it.
      if (unit.translated && target.text == text) {
        ++unchanged;
        continue;
      }
      // The reported excerpt is at most 8 bytes, starting where the markup was found.
      std::size_t markup = exits::FindSegmentMarkup(t.core);
      if (markup != std::string::npos) {
        refuse(t.number, "the translation holds \"" + t.core.substr(markup, 8) +
                             "\", which reads as segment markup");
        continue;
      }
      // The new text is stored in newTexts and viewed by the target; `previous` lets each refusal
      // below restore the old view and drop the stored text.
      std::string_view previous = target.text;
      segments.newTexts.push_back(std::move(text));
      target.text = segments.newTexts.back();
      // The limit is checked with the new text already in place, since ByteLimitProblem examines
      // the target list at that index.
      std::string tooLong = workbench::ByteLimitProblem(exit->table(), segments.target,
                                                        segments.units.TargetIndex(t.number));
      if (!tooLong.empty()) {
        target.text = previous;
        segments.newTexts.pop_back();
        refuse(t.number, tooLong);
        continue;
      }
      // An exit that tags its texts reads the tag at the start of the source.
      if (exit->CheckSeg(unit.fieldTag + unit.sourceText, workbench::CheckedText(unit, t.core)) ==
          0) {
        std::string messages = boxes.TakeMessages();
        if (!args.Has("accept-refused")) {
          target.text = previous;
          segments.newTexts.pop_back();
          refuse(t.number, messages);
          continue;
        }
        ++forced;
        std::fprintf(stderr, "segment %u refused, taken all the same: %s\n", t.number,
                     Printable(messages).c_str());
      }
      // Messages from an accepted check are discarded, so they do not prefix a later refusal.
      boxes.TakeMessages();
      // Only segments accepted here are added to the translated set written below.
      segments.translated.insert(t.number);
      ++applied;
    }
  }

  // An interruption during the loop discards every accepted translation, because nothing has been
  // written yet.
  if (Interrupted()) {
    Complain("interrupted; nothing was changed");
    return kExitFailed;
  }
  // When every translation was refused or unchanged, the folder is not touched.
  if (applied > 0) {
    workbench::FolderTransaction changes(doc.lock, "translate " + doc.name);
    // Both files are planned before either is written, and Commit makes the two writes take effect
    // together; any failing step leaves the folder unchanged.
    if (!changes.Plan({doc.files.segmentedTarget, doc.files.translated}, &error) ||
        !changes.WriteWith(
            doc.files.segmentedTarget,
            [&segments](platform::DurableWriter& out) {
              return WriteSegments(segments.target, out);
            },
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
  if (stale > 0)
    std::printf(
        "%zu of the refused are stale: the document was imported again since the file was "
        "extracted\n",
        stale);
  if (forced > 0) std::printf("%zu of them were refused by the exit\n", forced);
  // Stale refusals count here too, so --force is needed to avoid kExitRefused when stale units are
  // present.
  return refused > 0 ? kExitRefused : 0;
}

}  // namespace zev::zevhost
