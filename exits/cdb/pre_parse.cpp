#include "pre_parse.h"

#include <array>
#include <cctype>
#include <string>

#include "cdb_tags.h"
#include "hex_codec.h"
#include "zev/exits/file_pass.h"

namespace zev::cdb {
namespace {

constexpr std::size_t kHeaderSize = 4;

// The bytes of the CDB file, with room to put one back.
class ByteSource {
 public:
  explicit ByteSource(std::FILE* in) : in_(in) {}
  int Get() {
    if (held_ != EOF) {
      int c = held_;
      held_ = EOF;
      return c;
    }
    int c = std::getc(in_);
    if (c != EOF) ++read_;
    return c;
  }
  void Unget(int c) { held_ = c; }
  std::uint64_t read() const { return read_; }
  bool failed() const { return std::ferror(in_) != 0; }

 private:
  std::FILE* in_;
  int held_ = EOF;
  std::uint64_t read_ = 0;
};

// The prepared text being written: each piece of content under its kind's tag.
class PreparedText {
 public:
  explicit PreparedText(std::FILE* out) : out_(out) {}
  void Emit(int kind, const unsigned char* bytes, std::size_t count) {
    ok_ = StartKind(out_, kind, &kind_) && ok_;
    if (kind == kTextKind)
      ok_ = std::fwrite(bytes, 1, count, out_) == count && ok_;
    else
      ok_ = WriteHex(bytes, count, out_) && ok_;
  }
  void Emit(int kind, int byte) {
    unsigned char b = static_cast<unsigned char>(byte);
    Emit(kind, &b, 1);
  }
  // The closing tag is written whatever came last.
  void Finish() {
    kind_ = kNoKind;
    ok_ = StartKind(out_, kHexKind, &kind_) && ok_;
  }
  bool ok() const { return ok_; }

 private:
  std::FILE* out_;
  int kind_ = kNoKind;
  bool ok_ = true;
};

// A value naming a text or a button marks the next value as translatable.
bool MarksNextAsText(const unsigned char* value, std::size_t count) {
  std::string upper(count, '\0');
  for (std::size_t i = 0; i < count; ++i)
    upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(value[i])));
  return upper.find("TEXT") != std::string::npos || upper.find("BUTTON") != std::string::npos;
}

void EmitValue(PreparedText* text, bool translatable, const unsigned char* value,
               std::size_t count) {
  if (translatable) {
    std::size_t textEnd = 0;
    while (textEnd < count && value[textEnd] != 0) ++textEnd;
    std::string_view chars(reinterpret_cast<const char*>(value), textEnd);
    if (TravelsAsText(chars)) {
      text->Emit(kTextKind, value, textEnd);
      if (textEnd < count) text->Emit(kTailKind, value + textEnd, count - textEnd);
      text->Emit(kHexKind, nullptr, 0);
      return;
    }
  }
  text->Emit(kHexKind, value, count);
}

}  // namespace

bool TravelsAsText(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  for (int kind : {kHexKind, kLengthKind, kTailKind}) {
    if (text.find(TagOf(kind)) != std::string_view::npos) return false;
  }
  return text.find(kTextTagOnDisk) == std::string_view::npos;
}

bool PreParseStream(std::FILE* in, std::FILE* out, exits::ProgressReporter* progress) {
  ByteSource source(in);
  PreparedText text(out);
  if (progress != nullptr) progress->Begin();

  text.Emit(kHexKind, nullptr, 0);
  int c;
  for (std::size_t i = 0; i < kHeaderSize && (c = source.Get()) != EOF; ++i) text.Emit(kHexKind, c);

  // A record: zero bytes, a two-byte head (none after a value that began
  // with zero bytes), the length byte, zero bytes, then the value.
  bool headless = false;
  bool translatable = false;
  std::array<unsigned char, 255> value;
  // A full disk ends the pass: nothing after it could be written.
  while (!std::ferror(out)) {
    c = source.Get();
    while (c == 0) {
      text.Emit(kHexKind, 0);
      c = source.Get();
    }
    if (c == EOF) break;
    if (!headless) {
      text.Emit(kHexKind, c);
      if ((c = source.Get()) == EOF) break;
      text.Emit(kHexKind, c);
      if ((c = source.Get()) == EOF) break;
    }
    const std::size_t length = static_cast<std::size_t>(c);
    text.Emit(kLengthKind, c);
    text.Emit(kHexKind, nullptr, 0);

    headless = false;
    while ((c = source.Get()) == 0) {
      text.Emit(kHexKind, 0);
      headless = true;
    }
    source.Unget(c);
    std::size_t count = 0;
    while (count < length && (c = source.Get()) != EOF)
      value[count++] = static_cast<unsigned char>(c);

    // A record cut short by the end of the file keeps its bytes as hex and
    // counts as empty.
    bool complete = count == length;
    EmitValue(&text, translatable && complete, value.data(), count);
    translatable = complete && MarksNextAsText(value.data(), count);
    if (progress != nullptr) progress->ReportDone(source.read());
    if (!complete) break;
  }
  text.Finish();
  if (progress != nullptr) progress->End();
  return text.ok() && !source.failed();
}

platform::FileResult PreParseFile(const std::string& binaryPath, const std::string& outputPath,
                                  ZEVHWND progressWindow) {
  return exits::RunFilePass(binaryPath, outputPath, [&](std::FILE* in, std::FILE* out) {
    exits::ProgressReporter progress(progressWindow, in);
    return PreParseStream(in, out, &progress);
  });
}

}  // namespace zev::cdb
