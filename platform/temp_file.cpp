/*
 * Creates uniquely named temporary files and directories with mkstemps, mkstemp and mkdtemp, and
 * owns the path of a temporary file through TempFile. The create functions make the file, close it
 * again and return its name, so the name stays reserved on disk. TempFile unlinks the file on
 * destruction, on move assignment or on Remove, unless Keep has taken the path away first.
 */
#include "zev/platform/temp_file.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <vector>

namespace zev::platform {
namespace {

bool IsWritableDirectory(const std::string& path) {
  struct stat st {};
  // The directory must allow both creating entries (W_OK) and reaching them (X_OK).
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         access(path.c_str(), W_OK | X_OK) == 0;
}

// Keeps only characters that are harmless in a file name.
std::string SafeStemPart(std::string_view part) {
  std::string out;
  for (char c : part) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '$';
    if (ok) out += c;
  }
  return out;
}

}  // namespace

std::string TempDirectory() {
  const char* env = std::getenv("TMPDIR");
  // TMPDIR is used only when it names a writable directory; otherwise /tmp is used.
  if (env != nullptr && IsWritableDirectory(env)) return env;
  return "/tmp";
}

std::optional<std::string> CreateTempFileName(std::string_view stem, std::string_view directory) {
  // A fallback name such as "\vornxuim.tmp" gives its base and extension.
  std::size_t slash = stem.find_last_of("/\\");
  // Example: the stem "dir/Report v1.lst" gives the base "Reportv1" and the extension ".lst", and
  // a stem with no usable base gets "zev".
  if (slash != std::string_view::npos) stem.remove_prefix(slash + 1);
  // The first dot splits the base from the extension, and dots after it are dropped by
  // SafeStemPart, so "a.b.c" gives base "a" and extension ".bc".
  std::size_t dot = stem.find('.');
  std::string base = SafeStemPart(stem.substr(0, dot));
  std::string ext;
  if (dot != std::string_view::npos) {
    std::string rest = SafeStemPart(stem.substr(dot + 1));
    if (!rest.empty()) ext.append(".").append(rest);
  }
  if (base.empty()) base = "zev";

  std::string dir = directory.empty() ? TempDirectory() : std::string(directory);
  // A single trailing slash is dropped so that the pattern gets no doubled separator.
  if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  std::string pattern = dir + "/" + base + "-XXXXXX" + ext;
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // The suffix length tells mkstemps to keep the extension after the six X characters it replaces:
  // "/tmp/zev-XXXXXX.lst" becomes "/tmp/zev-" followed by six random characters and ".lst".
  int fd = mkstemps(buffer.data(), static_cast<int>(ext.size()));
  if (fd < 0) return std::nullopt;
  // The empty file stays on disk, so no other file can take the name before the caller uses it.
  close(fd);
  return std::string(buffer.data());
}

std::optional<std::string> CreateSiblingTempFileName(std::string_view directory) {
  std::string dir(directory.empty() ? "." : directory);
  if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  // The prefix marks the file as a temporary sibling, so directory listings can skip it.
  std::string pattern = dir + "/" + std::string(kSiblingTempPrefix) + "XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  int fd = mkstemp(buffer.data());
  if (fd < 0) return std::nullopt;
  close(fd);
  return std::string(buffer.data());
}

std::optional<std::string> CreateTempDirectory(std::string_view prefix,
                                               std::string_view directory) {
  // Unlike the file functions, this one applies no default directory and trims no trailing slash.
  std::string pattern = std::string(directory) + "/" + std::string(prefix) + "XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) return std::nullopt;
  return std::string(buffer.data());
}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
  if (this != &other) {
    Remove();
    path_ = std::move(other.path_);
    // The source's path is cleared so that its destructor does not unlink the file this object now
    // owns.
    other.path_.clear();
  }
  return *this;
}

TempFile::~TempFile() {
  Remove();
}

std::optional<TempFile> TempFile::Create(std::string_view stem, std::string_view directory) {
  std::optional<std::string> path = CreateTempFileName(stem, directory);
  if (!path) return std::nullopt;
  return TempFile(std::move(*path));
}

std::string TempFile::Keep() {
  // After Keep the object owns nothing, so its destruction leaves the file on disk.
  std::string path = std::move(path_);
  path_.clear();
  return path;
}

void TempFile::Remove() {
  if (!path_.empty()) {
    // A failed unlink is ignored, and the path is forgotten either way.
    unlink(path_.c_str());
    path_.clear();
  }
}

}  // namespace zev::platform
