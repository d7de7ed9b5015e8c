/*
 * Copies a file in chunks while swapping the yuan sign. The import form writes each single-byte
 * yuan sign as the yuan entity, and the export form turns the workbench's yuan byte back into the
 * yuan sign. Bytes of double-byte characters, found through the lead bytes of code page 1381, pass
 * as they are.
 */
#include <vector>

#include "conversion_passes.h"
#include "zev/platform/code_page.h"

namespace zev::exits::conversion {

PassResult RunYuanBytePass(std::FILE* in, std::FILE* out, bool importForm) {
  constexpr std::size_t kChunk = 1 << 16;
  const platform::LeadByteTable leads = platform::LeadBytesOf(1381);
  std::vector<unsigned char> input(kChunk);
  // Every input byte may grow into a whole entity, so no room check is needed per byte.
  std::vector<unsigned char> output(kChunk * kYuanEntity.size());
  bool trail = false;  // the byte after a lead byte belongs to its character
  for (;;) {
    std::size_t size = std::fread(input.data(), 1, kChunk, in);
    if (size == 0) break;
    unsigned char* to = output.data();
    for (std::size_t i = 0; i < size; ++i) {
      unsigned char byte = input[i];
      // A lead byte sets trail and its partner clears it; the flag carries over a chunk boundary.
      if (trail || leads(byte)) {
        trail = !trail;
        *to++ = byte;
      } else if (importForm && byte == kYuanSign) {
        for (char c : kYuanEntity) *to++ = static_cast<unsigned char>(c);
      } else {
        *to++ = !importForm && byte == kWorkbenchYuanSign ? kYuanSign : byte;
      }
    }
    std::size_t written = static_cast<std::size_t>(to - output.data());
    if (std::fwrite(output.data(), 1, written, out) != written) return PassResult::WriteError;
  }
  return std::ferror(in) ? PassResult::ReadError : PassResult::Done;
}

}  // namespace zev::exits::conversion
