#include "oem_text.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace zev::suomi {
namespace {

std::string Convert(std::string_view in, const char* to, const char* from, bool utf8_in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::unique_ptr<void, int (*)(iconv_t)> guard(cd, iconv_close);
  std::string out(in.size() * 4 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  char* dst = out.data();
  std::size_t dst_left = out.size();
  while (src_left > 0) {
    if (iconv(cd, &src, &src_left, &dst, &dst_left) != static_cast<std::size_t>(-1)) break;
    if (errno != EILSEQ && errno != EINVAL) break;
    // Skip one character of the input and mark it.
    std::size_t skip = 1;
    if (utf8_in) {
      unsigned char c = static_cast<unsigned char>(*src);
      skip = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      if (skip > src_left) skip = src_left;
    }
    src += skip;
    src_left -= skip;
    *dst++ = '?';
    --dst_left;
  }
  out.resize(out.size() - dst_left);
  return out;
}

}  // namespace

std::string Utf8ToOem(std::string_view utf8) {
  return Convert(utf8, "CP850", "UTF-8", true);
}
std::string OemToUtf8(std::string_view oem) {
  return Convert(oem, "UTF-8", "CP850", false);
}

}  // namespace zev::suomi
