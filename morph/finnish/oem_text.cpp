#include "oem_text.h"

#include "zev/workbench/text_encoding.h"

namespace zev::suomi {
namespace {

constexpr int kOemCodePage = 850;

// Converts piece by piece; a character that has no form on the other side
// becomes "?".
template <typename ConvertFn>
std::string Lossy(std::string_view in, ConvertFn convert, bool utf8_in) {
  std::string out, piece, error;
  while (!in.empty()) {
    if (convert(in, &piece, &error)) return out + piece;
    // Find how far the conversion got: convert growing prefixes is costly,
    // so convert up to the first byte that fails alone.
    std::size_t good = 0;
    while (good < in.size()) {
      std::size_t len = 1;
      if (utf8_in) {
        unsigned char c = static_cast<unsigned char>(in[good]);
        len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        len = std::min(len, in.size() - good);
      }
      if (!convert(in.substr(good, len), &piece, &error)) break;
      out += piece;
      good += len;
    }
    if (good >= in.size()) return out;
    std::size_t skip = 1;
    if (utf8_in)
      while (good + skip < in.size() &&
             (static_cast<unsigned char>(in[good + skip]) & 0xC0) == 0x80)
        ++skip;
    out.push_back('?');
    in.remove_prefix(good + skip);
  }
  return out;
}

}  // namespace

std::string Utf8ToOem(std::string_view utf8) {
  return Lossy(
      utf8,
      [](std::string_view s, std::string* o, std::string* e) {
        return workbench::Utf8ToCodePage(kOemCodePage, s, o, e);
      },
      true);
}

std::string OemToUtf8(std::string_view oem) {
  return Lossy(
      oem,
      [](std::string_view s, std::string* o, std::string* e) {
        return workbench::CodePageToUtf8(kOemCodePage, s, o, e);
      },
      false);
}

}  // namespace zev::suomi
