// Helpers for the UIM exit's tests: running a pass over a text, loading the
// exit, and a scoped ANSI code page.
#pragma once

#include <string>

#include "zev/exits/exit_contract.h"
#include "zev/platform/code_page.h"
#include "zev/platform/library.h"

namespace zev::test {

std::string UimData(const std::string& name);

// The preparation and the export rewrite over a text, through files.
std::string PrepareText(const std::string& source);
std::string ExportText(const std::string& translated);

// The exit as the host loads it.
class UimExit {
 public:
  UimExit();
  const platform::Library& library() const { return library_; }
  template <typename Fn>
  Fn Entry(const char* name) const {
    return library_.Entry<Fn>(name);
  }
  int32_t* Data(const char* name) const { return static_cast<int32_t*>(library_.Symbol(name)); }

 private:
  platform::Library library_;
};

class ScopedAnsiCodePage {
 public:
  explicit ScopedAnsiCodePage(int codePage) { platform::SetAnsiCodePage(codePage); }
  ~ScopedAnsiCodePage() { platform::SetAnsiCodePage(0); }
};

}  // namespace zev::test
