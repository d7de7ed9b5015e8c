// Fuzz target of the DDS exit: any bytes, read as a DDS source, are prepared;
// a prepared source must be segmented throughout (numbers from 1, every byte
// in a segment), go through the clean-up of the host's target, get its text
// ends marked and be rebuilt into statements. Nothing may crash or hang.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "export_passes.h"
#include "preparation.h"
#include "segmented_cleanup.h"
#include "zev/exits/segment_markup.h"
#include "zev/platform/message_box.h"

namespace {

std::FILE* Memory(const std::string& content) {
  std::FILE* f = std::tmpfile();
  if (f == nullptr) std::abort();
  std::fwrite(content.data(), 1, content.size(), f);
  std::rewind(f);
  return f;
}

std::string Drain(std::FILE* f) {
  std::string content;
  std::rewind(f);
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, n);
  std::fclose(f);
  return content;
}

std::string Pass(const std::string& input, bool (*pass)(std::FILE*, std::FILE*)) {
  std::FILE* in = Memory(input);
  std::FILE* out = std::tmpfile();
  if (out == nullptr || !pass(in, out)) std::abort();
  std::fclose(in);
  return Drain(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    zev::platform::SetBoxPresenter([](const zev::platform::Box& box) { return box.defaultAnswer; });
    return true;
  }();
  (void)quiet;
  const std::string input(reinterpret_cast<const char*>(data), size);

  std::FILE* in = Memory(input);
  std::FILE* out = std::tmpfile();
  if (out == nullptr) std::abort();
  zev::dds::PrepareStatus status = zev::dds::PrepareDds(in, out);
  std::fclose(in);
  std::string tagged = Drain(out);
  if (status == zev::dds::PrepareStatus::Failed) std::abort();
  if (status == zev::dds::PrepareStatus::NotDds) return 0;

  // A source that holds segment markup of its own is refused by the host at
  // import. Any other comes out numbered 1, 2, ... with no byte outside a
  // segment.
  if (zev::exits::FindSegmentMarkup(input) != std::string::npos) return 0;
  std::uint32_t expected = 0;
  for (const zev::exits::SegmentView& s : zev::exits::ParseSegmentedViews(tagged))
    if (s.kind.empty() || s.number != ++expected || !s.closed) std::abort();

  std::string target;
  std::size_t at = 0;
  while (at < tagged.size()) {
    std::size_t end = tagged.find('\n', at);
    end = end == std::string::npos ? tagged.size() : end + 1;
    std::string line = tagged.substr(at, end - at);
    zev::dds::CleanTargetLine(&line);
    target += line;
    at = end;
  }
  std::string marked = Pass(target, zev::dds::MarkTextEnds);
  Pass(zev::exits::UnsegmentText(marked), zev::dds::RebuildStatements);
  return 0;
}
