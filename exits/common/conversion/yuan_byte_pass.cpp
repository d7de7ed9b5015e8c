#include <vector>

#include "conversion_passes.h"
#include "zev/platform/code_page.h"

namespace zev::exits::conversion {

PassResult RunYuanBytePass(std::FILE* in, std::FILE* out, bool importForm) {
  constexpr std::size_t kChunk = 1 << 16;
  constexpr char kEntity[] = "&yuan.";
  const platform::LeadByteTable leads = platform::LeadBytesOf(1381);
  std::vector<unsigned char> input(kChunk);
  std::vector<unsigned char> output(kChunk * (sizeof kEntity - 1));
  bool trail = false;  // the byte after a lead byte belongs to its character
  for (;;) {
    std::size_t size = std::fread(input.data(), 1, kChunk, in);
    if (size == 0) break;
    unsigned char* to = output.data();
    for (std::size_t i = 0; i < size; ++i) {
      unsigned char byte = input[i];
      if (trail || leads(byte)) {
        trail = !trail;
        *to++ = byte;
      } else if (importForm && byte == 0x82) {
        for (std::size_t k = 0; k + 1 < sizeof kEntity; ++k)
          *to++ = static_cast<unsigned char>(kEntity[k]);
      } else {
        *to++ = !importForm && byte == 0x80 ? 0x82 : byte;
      }
    }
    std::size_t written = static_cast<std::size_t>(to - output.data());
    if (std::fwrite(output.data(), 1, written, out) != written) return PassResult::WriteError;
  }
  return std::ferror(in) ? PassResult::ReadError : PassResult::Done;
}

}  // namespace zev::exits::conversion
