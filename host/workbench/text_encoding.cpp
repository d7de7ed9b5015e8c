#include "zev/workbench/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace zev::workbench {
namespace {

class Converter {
 public:
  Converter(const std::string& to, const std::string& from)
      : to_(to), from_(from), cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  bool Is(const std::string& to, const std::string& from) const {
    return to == to_ && from == from_;
  }

  // On failure `*failedAt` is the offset of the input that could not be converted.
  bool Convert(std::string_view in, std::string* out, std::size_t* failedAt) {
    out->clear();
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char buffer[4096];
    while (inLeft > 0) {
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      std::size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      out->append(buffer, static_cast<std::size_t>(outPtr - buffer));
      if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
        *failedAt = in.size() - inLeft;
        return false;
      }
    }
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
    out->append(buffer, static_cast<std::size_t>(outPtr - buffer));
    return true;
  }

 private:
  std::string to_, from_;
  iconv_t cd_;
};

// Opening a converter costs far more than converting one segment: the last
// one of each direction is kept.
Converter& ConverterFor(const std::string& to, const std::string& from) {
  thread_local std::unique_ptr<Converter> toUtf8, fromUtf8;
  std::unique_ptr<Converter>& slot = to == "UTF-8" ? toUtf8 : fromUtf8;
  if (!slot || !slot->Is(to, from)) slot = std::make_unique<Converter>(to, from);
  return *slot;
}

std::string Hex(unsigned char c) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", c);
  return text;
}

}  // namespace

std::string CodePageCharset(int codePage) {
  return "CP" + std::to_string(codePage);
}

bool CodePageToUtf8(int codePage, std::string_view bytes, std::string* utf8, std::string* error) {
  Converter& converter = ConverterFor("UTF-8", CodePageCharset(codePage));
  if (!converter.ok()) {
    *error = "code page " + std::to_string(codePage) + " is not known to the converter";
    return false;
  }
  std::size_t at = 0;
  if (converter.Convert(bytes, utf8, &at)) return true;
  *error = "byte " + Hex(static_cast<unsigned char>(bytes[at])) + " at offset " +
           std::to_string(at) + " is no character of code page " + std::to_string(codePage);
  return false;
}

bool Utf8ToCodePage(int codePage, std::string_view utf8, std::string* bytes, std::string* error) {
  Converter& converter = ConverterFor(CodePageCharset(codePage), "UTF-8");
  if (!converter.ok()) {
    *error = "code page " + std::to_string(codePage) + " is not known to the converter";
    return false;
  }
  std::size_t at = 0;
  if (converter.Convert(utf8, bytes, &at)) return true;
  std::size_t end = at + 1;
  while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
  *error = "\"" + std::string(utf8.substr(at, end - at)) + "\" has no form in code page " +
           std::to_string(codePage);
  return false;
}

}  // namespace zev::workbench
