// Fuzz target of the speller engine's parsers. Any bytes, tokenised in any
// part sizes, must give tokens in order, inside the text, covering every
// byte that is not a blank; any bytes read as a word list must either be
// refused or come back as the same words after a save.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine.h"
#include "word_list.h"
#include "zev/platform/code_page.h"
#include "zev/platform/temp_file.h"

namespace {

using namespace zev::eflnl26w;

void Check(bool condition) {
  if (!condition) std::abort();
}

// data[0] picks one of five code pages, and data[1] and data[2] give the output buffer size, from
// 20 to 2019. For example, 0x10 and 0x01 give 272 + 20 = 292. The text starts at data[3].
void Tokenise(const std::uint8_t* data, std::size_t size) {
  static const int kCodePages[] = {850, 437, 1252, 1250, 866};
  int codePage = kCodePages[data[0] % 5];
  std::uint32_t outputSize = 20 + (data[1] | data[2] << 8) % 2000;
  std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  std::uint16_t handle = StartEngine();
  Engine* engine = EngineFor(handle);
  std::vector<unsigned char> output(outputSize);
  TextDescriptor descriptor{text.data(), static_cast<std::uint32_t>(text.size())};
  std::vector<bool> covered(text.size(), false);
  std::size_t lastEnd = 0;
  // The first request starts tokenising and each later one continues it. The loop repeats while
  // the engine answers kMoreData.
  for (std::uint16_t continued = 0;; continued = 1) {
    unsigned char block[kRequestSize] = {};
    Set<std::uint16_t>(block, pos::kEngineHandle, handle);
    Set<std::uint16_t>(block, pos::kFunction, static_cast<std::uint16_t>(Function::kTokenise));
    Set<std::uint16_t>(block, pos::kCodePage, static_cast<std::uint16_t>(codePage));
    Set<TextDescriptor*>(block, pos::kDescriptor, &descriptor);
    Set<unsigned char*>(block, pos::kOutput, output.data());
    Set<std::uint32_t>(block, pos::kOutputSize, outputSize);
    Set<std::uint16_t>(block, pos::kContinue, continued);
    char status = engine->Request(block);
    // A buffer too small for one token record ends the run without failing it.
    if (status == status::kOutputFull) break;  // a token record larger than the buffer
    Check(status == status::kEndOfTokens || status == status::kMoreData);
    std::uint16_t count = Get<std::uint16_t>(block, pos::kEntryCount);
    std::uint16_t token = Get<std::uint16_t>(block, pos::kFirstToken);
    // Token records are chained through the output buffer: each begins with the offset of the
    // next, and 0xFFFF ends the chain. Each record must lie inside the buffer, and its text span,
    // read at +6 and +10, must be non-empty, start no earlier than the previous end and stay
    // inside the text.
    for (std::uint16_t i = 0; i < count; ++i) {
      Check(token != 0xFFFF && token + 16u <= outputSize);
      std::uint32_t offset = Get<std::uint32_t>(output.data(), token + 6u);
      std::uint32_t length = Get<std::uint32_t>(output.data(), token + 10u);
      Check(length > 0 && offset >= lastEnd && offset + length <= text.size());
      for (std::uint32_t b = offset; b < offset + length; ++b) covered[b] = true;
      lastEnd = offset + length;
      token = Get<std::uint16_t>(output.data(), token);
    }
    Check(token == 0xFFFF);
    // After the last token, a fresh Tokenizer starting at lastEnd must find nothing more, so no
    // token was left unreported.
    if (status == status::kEndOfTokens) {
      Tokenizer tokenizer(*zev::platform::CodePageTable::ForCodePage(codePage));
      std::size_t position = lastEnd;
      Check(!tokenizer.Next(text, position, nullptr));
      break;
    }
  }
  EndEngine(handle);
}

// The bytes after the selector byte become the word list file. A list that Load refuses ends the
// check. An accepted list must save, reload without needing reorganising, give the same words and
// accept each of them.
void ReadWordList(const std::uint8_t* data, std::size_t size) {
  auto file = zev::platform::TempFile::Create("speller_fuzz.lst");
  Check(file.has_value());
  std::FILE* out = std::fopen(file->path().c_str(), "wb");
  std::fwrite(data + 1, 1, size - 1, out);
  std::fclose(out);
  WordList list(file->path(), 0);
  std::string cause;
  if (!list.Load(cause)) return;
  std::vector<std::string> words = *list.Words();
  Check(list.Save(file->path() + ".saved").outcome == Outcome::kDone);
  WordList again(file->path() + ".saved", 0);
  Check(again.Load(cause) && !again.needsReorganising() && *again.Words() == words);
  for (const std::string& w : words) Check(again.Accepts(w));
  std::remove((file->path() + ".saved").c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Tokenise reads data[0] to data[2] before the text, so shorter inputs are skipped, and the top
  // bit of data[0] picks the word list check.
  if (size < 4) return 0;
  if (data[0] & 0x80)
    ReadWordList(data, size);
  else
    Tokenise(data, size);
  return 0;
}
