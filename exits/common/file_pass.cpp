#include "zev/exits/file_pass.h"

#include <cerrno>
#include <optional>

#include "zev/platform/file_ops.h"

namespace zev::exits {
namespace {

// A caller that names no file (a null path from the host).
FileStatus NoPath() {
  return FileStatus::Failed(EINVAL, "opening", "(no path given)");
}

}  // namespace

FileStatus RunFilePass(const std::string& inputPath, const std::string& outputPath,
                       const StreamPass& pass) {
  if (inputPath.empty() || outputPath.empty()) return NoPath();
  platform::CheckedFile input = platform::CheckedFile::OpenForReading(inputPath);
  if (!input) return input.status();
  platform::CheckedFile output = platform::CheckedFile::OpenForWriting(outputPath);
  if (!output) return output.status();
  bool done = pass(input.get(), output.get());
  FileStatus written = output.Close();
  FileStatus read = input.Close();
  FileStatus outcome = !written ? written
                       : !read  ? read
                       : !done  ? FileStatus::Failed(0, "processing", inputPath)
                                : FileStatus();
  if (!outcome) platform::RemoveFile(outputPath);
  return outcome;
}

FileStatus RewriteInPlace(const std::string& path, const StreamPass& rewrite) {
  if (path.empty()) return NoPath();
  std::optional<platform::ReplacementFile> replacement = platform::ReplacementFile::For(path);
  if (!replacement) return FileStatus::Failed(errno, "creating a file beside", path);
  FileStatus status = RunFilePass(path, replacement->path(), rewrite);
  if (!status) return status;
  FileError why;
  if (!replacement->Commit(&why)) return why;
  return {};
}

}  // namespace zev::exits
