/*
 * Runs a stream pass from one file into another, folding open, close and pass failures into one
 * FileResult. An in-place rewrite builds on it by writing a replacement beside the file and
 * committing it only after the pass succeeds.
 */
#include "zev/exits/file_pass.h"

#include <cerrno>
#include <optional>

#include "zev/platform/file_ops.h"

namespace zev::exits {
namespace {

// A caller that names no file (a null path from the host).
FileResult NoPath() {
  return FileResult::Failure(EINVAL, "opening", "(no path given)");
}

}  // namespace

FileResult RunFilePass(const std::string& inputPath, const std::string& outputPath,
                       const StreamPass& pass) {
  if (inputPath.empty() || outputPath.empty()) return NoPath();
  platform::CheckedFile input = platform::CheckedFile::OpenForReading(inputPath);
  if (!input) return input.status();
  platform::CheckedFile output = platform::CheckedFile::OpenForWriting(outputPath);
  if (!output) return output.status();
  // Both files are closed whatever the pass returned, so close errors are still seen.
  bool done = pass(input.get(), output.get());
  FileResult written = output.Close();
  FileResult read = input.Close();
  // Output close failures rank first, then input close, then the pass's own false, which carries
  // no errno.
  FileResult outcome = !written ? written
                       : !read  ? read
                       : !done  ? FileResult::Failure(0, "processing", inputPath)
                                : FileResult();
  // Any failure removes the partial output.
  if (!outcome) platform::RemoveFile(outputPath);
  return outcome;
}

FileResult RewriteInPlace(const std::string& path, const StreamPass& rewrite) {
  if (path.empty()) return NoPath();
  std::optional<platform::ReplacementFile> replacement = platform::ReplacementFile::For(path);
  if (!replacement) return FileResult::Failure(errno, "creating a file beside", path);
  FileResult status = RunFilePass(path, replacement->path(), rewrite);
  if (!status) return status;
  FileResult why;
  if (!replacement->Commit(&why)) return why;
  return {};
}

}  // namespace zev::exits
