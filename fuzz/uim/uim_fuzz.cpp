// Fuzz target of the UIM exit's passes: any bytes, read as a panel group,
// are prepared twice, once with every block kept in memory and once with
// blocks read again from the input as soon as they pass a few bytes; both
// must give the same bytes. The input and the prepared text then go through
// the export rewrite. The first byte chooses the Shift-JIS code page. Nothing
// may crash or hang.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "export_rewrite.h"
#include "memory_streams.h"
#include "preparation.h"
#include "zev/platform/code_page.h"

namespace {

using zev::fuzz::MemoryInput;
using zev::fuzz::MemorySink;

std::string Prepare(const std::string& source, std::size_t heldLimit) {
  std::FILE* in = MemoryInput(source);
  MemorySink out;
  if (!zev::uim::PrepareSource(in, out.file, nullptr, heldLimit)) std::abort();
  std::fclose(in);
  return out.Take();
}

void Export(const std::string& text) {
  std::FILE* in = MemoryInput(text);
  MemorySink out;
  if (!zev::uim::RewriteForExport(in, out.file)) std::abort();
  std::fclose(in);
  out.Take();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  zev::platform::SetAnsiCodePage((data[0] & 1) != 0 ? 932 : 1252);
  const std::string source(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string prepared = Prepare(source, zev::uim::kHeldBlockLimit);
  if (Prepare(source, 64) != prepared) std::abort();
  Export(source);
  Export(prepared);
  return 0;
}
