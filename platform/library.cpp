/*
 * Finds and loads shared libraries from one directory: ZEV_LIBDIR when it is set and non-empty,
 * else the directory of the binary that holds this code as dladdr reports it, else the current
 * directory. FindLibrary turns a bare name into a path in that directory. Load joins that search
 * to LoadPath, and Library owns the dlopen handle, closing it on destruction or on move
 * assignment.
 */
#include "zev/platform/library.h"

#include <dlfcn.h>
#include <strings.h>
#include <cstdlib>

#include "zev/platform/directory.h"
#include "zev/platform/file_ops.h"

namespace zev::platform {

std::string LibraryDirectory() {
  const char* env = std::getenv("ZEV_LIBDIR");
  if (env != nullptr && *env != '\0') return env;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&LibraryDirectory), &info) != 0 && info.dli_fname != nullptr) {
    return DirectoryOf(info.dli_fname);
  }
  return ".";
}

std::string FindLibrary(const std::string& name) {
  // Only a bare name is searched: a separator, a wildcard character, "." or ".." gives an empty
  // result, so the name can neither leave the directory nor match several files.
  if (name.empty() || name.find_first_of("/\\*?[") != std::string::npos || name == "." ||
      name == "..") {
    return {};
  }
  std::string wanted = name;
  // The suffix test ignores case: "core" becomes "core.so", while "core.SO" is kept as it is.
  if (wanted.size() < 3 || strcasecmp(wanted.c_str() + wanted.size() - 3, ".so") != 0) {
    wanted += ".so";
  }
  std::string dir = LibraryDirectory();
  // An exact match wins over one that differs only in case.
  if (FileExists(dir + "/" + wanted)) return dir + "/" + wanted;
  // Otherwise the first non-directory entry that ListDirectory matches against the wanted name is
  // taken.
  for (const DirEntry& entry : ListDirectory(dir, wanted)) {
    if (!entry.isDirectory) return dir + "/" + entry.name;
  }
  return {};
}

Library& Library::operator=(Library&& other) noexcept {
  if (this != &other) {
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Library::~Library() {
  if (handle_ != nullptr) dlclose(handle_);
}

Library Library::Load(const std::string& name, std::string* error) {
  std::string path = FindLibrary(name);
  if (path.empty()) {
    if (error != nullptr) *error = "library " + name + " not found in " + LibraryDirectory();
    return Library();
  }
  return LoadPath(path, error);
}

Library Library::LoadPath(const std::string& path, std::string* error) {
  // RTLD_NOW resolves every symbol at load, so a missing symbol fails here rather than at its
  // first call; RTLD_LOCAL keeps the library's symbols out of lookups made for libraries loaded
  // later.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr && error != nullptr) {
    const char* why = dlerror();
    *error = why != nullptr ? why : ("cannot load " + path);
  }
  // A failed load still returns a Library, with a null handle, for which Symbol gives null.
  return Library(handle);
}

void* Library::Symbol(const char* name) const {
  if (handle_ == nullptr || name == nullptr) return nullptr;
  return dlsym(handle_, name);
}

}  // namespace zev::platform
