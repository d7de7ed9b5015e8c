// Loading a library by name and looking up its entry points by name.
// Names are resolved in the library directory, without regard to letter case:
// "ZEVANSI", "zevansi" and "ZEVANSI.so" all find "ZEVANSI.so".
#pragma once

#include <string>

#include "zev/platform/api.h"

namespace zev::platform {

// $ZEV_LIBDIR when set, else the directory this platform library was loaded
// from (all libraries of the suite are installed side by side).
ZEV_PLATFORM_API std::string LibraryDirectory();

// Path of the library file a name stands for, or empty when there is none.
// A name that carries a directory part is refused: a markup table or a
// command line must not make the host load code from elsewhere. Wildcard
// characters are refused too, so that a name matches one file only.
ZEV_PLATFORM_API std::string FindLibrary(const std::string& name);

// A loaded library; unloaded when it goes out of scope.
class ZEV_PLATFORM_API Library {
 public:
  Library() = default;
  Library(Library&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Library& operator=(Library&& other) noexcept;
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  ~Library();

  // Loads by name; on failure the result is empty and `error` (if given) says why.
  static Library Load(const std::string& name, std::string* error = nullptr);
  // Loads an explicit path (the host's own tests and tools).
  static Library LoadPath(const std::string& path, std::string* error = nullptr);

  explicit operator bool() const { return handle_ != nullptr; }
  void* Symbol(const char* name) const;
  template <typename Function>
  Function Entry(const char* name) const {
    return reinterpret_cast<Function>(Symbol(name));
  }

 private:
  explicit Library(void* handle) : handle_(handle) {}
  void* handle_ = nullptr;
};

}  // namespace zev::platform
