/*
 * Cleans a segmented DDS target file, and optionally its source, after the host has segmented it.
 * CleanSegmentedFiles streams the target's lines through CleanTargetLine into a replacement file
 * beside it, and when given a source path it also writes the source replacement in the same pass.
 * With a source, both replacements are then numbered again by RenumberSegments, which rewrites
 * each in place through RenumberLine with one counter per file. Any failure returns before either
 * replacement is committed, leaving the originals as they were.
 */
#include "segmented_cleanup.h"

#include <cerrno>
#include <optional>
#include <vector>

#include "dds_text.h"
#include "tagged_source.h"
#include "zev/exits/file_pass.h"
#include "zev/exits/line_reader.h"
#include "zev/exits/pass_output.h"
#include "zev/exits/progress.h"
#include "zev/platform/checked_file.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/text_case.h"

namespace zev::dds {

// Each pass removes one blank-field tag through its ">X" end. For the tag followed by "REC",
// "3105", "1", ">X" between "a" and "b", the line becomes "ab"; a tag with no ">X" after it stays,
// as do any after it.
void CleanTargetLine(std::string* line) {
  std::size_t at;
  while ((at = line->find(kBlankFieldTag)) != std::string::npos) {
    std::size_t end = line->find(">X", at);
    if (end == std::string::npos) break;
    line->erase(at, end + 2 - at);
  }
  UnprotectBlanks(line, platform::AnsiLeadBytes());
}

void RenumberLine(std::string* line, unsigned* counter) {
  // Lines with no ":QF" in any mix of case are left untouched without tokenizing.
  if (line->find(":qf") == std::string::npos && line->find(":QF") == std::string::npos &&
      platform::FindNoCase(*line, ":QF") == std::string::npos)
    return;
  // Tokens split at blanks, found in an upper-case copy; replaced in the line.
  std::string upper(*line);
  // AsciiUpper maps byte for byte, so token offsets found in `upper` are valid in `line`.
  for (char& c : upper) c = platform::AsciiUpper(c);
  struct Token {
    std::size_t start;
    std::size_t end;
  };
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < upper.size();) {
    while (i < upper.size() && upper[i] == ' ') ++i;
    std::size_t start = i;
    while (i < upper.size() && upper[i] != ' ') ++i;
    if (i > start) tokens.push_back({start, i});
  }
  std::string out;
  std::size_t copied = 0;
  // Each token holding ":QF" is paired with the token after it, so the last token is never looked
  // at as a tag.
  for (std::size_t t = 0; t + 1 < tokens.size(); ++t) {
    std::string_view token(upper.data() + tokens[t].start, tokens[t].end - tokens[t].start);
    if (token.find(":QF") == std::string_view::npos) continue;
    const Token& following = tokens[t + 1];
    std::string_view next(upper.data() + following.start, following.end - following.start);
    // In "<:qf N=17.>", the span from "N=" up to the first "." after it becomes "n=1" for the
    // first numbered tag, giving "<:qf n=1.>".
    std::size_t n = next.find("N=");
    // A following token with no "N=", or no "." after it, is left alone and uses up no number.
    if (n == std::string_view::npos) continue;
    std::size_t period = next.find('.', n);
    if (period == std::string_view::npos) continue;
    std::size_t from = following.start + n;
    std::size_t to = following.start + period;
    out.append(*line, copied, from - copied);
    out += "n=" + std::to_string(++*counter);
    copied = to;
  }
  // Any replacement starts after a preceding token, so `copied` is above 0 once one is made; 0
  // means the line has nothing to renumber.
  if (copied == 0) return;
  // Text outside the replaced spans is copied from the original line, so its case is kept.
  out.append(*line, copied, std::string::npos);
  line->swap(out);
}

platform::FileResult RenumberSegments(const std::string& path) {
  return exits::RewriteInPlace(path, [](std::FILE* in, std::FILE* out) {
    exits::LineReader lines(in);
    exits::PassOutput output(out);
    std::string line;
    // The counter starts at 0 in each file, so each file's numbers start at 1.
    unsigned counter = 0;
    while (lines.Next(&line)) {
      RenumberLine(&line, &counter);
      output.Write(line);
      if (output.failed()) return false;
    }
    output.Flush();
    // A read error or any failed write makes the rewrite fail.
    return !std::ferror(in) && !output.failed();
  });
}

platform::FileResult CleanSegmentedFiles(const std::string& sourcePath,
                                         const std::string& targetPath, bool cleanSource,
                                         ZEVHWND progressWindow) {
  // Both files are written beside themselves and replace them only when
  // both are complete.
  std::optional<platform::ReplacementFile> newSource;
  // An empty source path means the target is the only file cleaned, and nothing is numbered again.
  if (!sourcePath.empty()) {
    newSource = platform::ReplacementFile::For(sourcePath);
    if (!newSource)
      return platform::FileResult::Failure(errno, "creating a file beside", sourcePath);
  }
  std::optional<platform::ReplacementFile> newTarget = platform::ReplacementFile::For(targetPath);
  if (!newTarget) return platform::FileResult::Failure(errno, "creating a file beside", targetPath);

  platform::FileResult status;
  if (newSource) {
    // The new source is written from the target file's lines in the same pass, not from
    // `sourcePath`.
    platform::CheckedFile sourceOut = platform::CheckedFile::OpenForWriting(newSource->path());
    if (!sourceOut) return sourceOut.status();
    status = exits::RunFilePass(targetPath, newTarget->path(), [&](std::FILE* in, std::FILE* out) {
      exits::ProgressReporter progress(progressWindow, in);
      progress.Begin();
      exits::LineReader lines(in);
      exits::PassOutput target(out);
      exits::PassOutput source(sourceOut.get());
      std::string line;
      std::string cleaned;
      while (lines.Next(&line)) {
        // The target always gets the cleaned line; the source gets it raw or cleaned according to
        // `cleanSource`.
        cleaned = line;
        CleanTargetLine(&cleaned);
        source.Write(cleanSource ? cleaned : line);
        target.Write(cleaned);
        // Progress is reported as the byte position reached in the target file.
        progress.ReportDone(static_cast<std::uint64_t>(lines.Tell()));
        if (target.failed() || source.failed()) return false;
      }
      target.Flush();
      source.Flush();
      progress.End();
      return !std::ferror(in) && !target.failed() && !source.failed();
    });
    // The source replacement is closed after the pass; a close failure replaces only a successful
    // pass status, never an earlier failure.
    platform::FileResult closed = sourceOut.Close();
    if (status && !closed) status = closed;
  } else {
    status = exits::RunFilePass(targetPath, newTarget->path(), [&](std::FILE* in, std::FILE* out) {
      exits::ProgressReporter progress(progressWindow, in);
      progress.Begin();
      exits::LineReader lines(in);
      exits::PassOutput target(out);
      std::string line;
      while (lines.Next(&line)) {
        CleanTargetLine(&line);
        target.Write(line);
        progress.ReportDone(static_cast<std::uint64_t>(lines.Tell()));
        if (target.failed()) return false;
      }
      target.Flush();
      progress.End();
      return !std::ferror(in) && !target.failed();
    });
  }
  if (!status) return status;
  // Both replacements are numbered before either is committed, so a numbering failure leaves both
  // originals in place.
  if (newSource) {
    status = RenumberSegments(newSource->path());
    if (!status) return status;
    status = RenumberSegments(newTarget->path());
    if (!status) return status;
  }
  platform::FileResult why;
  // Commits the source first, then the target, returning the result of the first commit that
  // fails.
  if (newSource && !newSource->Commit(&why)) return why;
  if (!newTarget->Commit(&why)) return why;
  return {};
}

}  // namespace zev::dds
