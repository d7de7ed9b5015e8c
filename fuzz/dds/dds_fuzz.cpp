// Fuzz target of the DDS exit: any bytes, read as a DDS source, are prepared;
// a prepared source must be segmented throughout (numbers from 1, every byte
// in a segment), go through the clean-up of the host's target, get its text
// ends marked and be rebuilt into statements. The same bytes, read as a
// tagged source, and the prepared source go through the record renderer.
// Nothing may crash or hang.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "export_passes.h"
#include "memory_streams.h"
#include "preparation.h"
#include "segmented_cleanup.h"
#include "zev/ddssim/simulate_records.h"
#include "zev/exits/segment_markup.h"
#include "zev/platform/message_box.h"

namespace {

using zev::fuzz::MemoryInput;
using zev::fuzz::MemorySink;

// The screen images of a tagged source, with quotes or without.
void Render(const std::string& tagged, bool quotes) {
  std::FILE* in = MemoryInput(tagged);
  MemorySink out;
  zev::ddssim::RecordOptions options;
  options.quotes = quotes;
  if (!zev::ddssim::SimulateRecords(in, out.file, options).written) std::abort();
  std::fclose(in);
  out.Take();
}

std::string Pass(const std::string& input, bool (*pass)(std::FILE*, std::FILE*)) {
  std::FILE* in = MemoryInput(input);
  MemorySink out;
  if (!pass(in, out.file)) std::abort();
  std::fclose(in);
  return out.Take();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    zev::platform::SetBoxPresenter([](const zev::platform::Box& box) { return box.defaultAnswer; });
    return true;
  }();
  (void)quiet;
  const std::string input(reinterpret_cast<const char*>(data), size);

  const bool quotes = size > 0 && (data[0] & 1) != 0;
  Render(input, quotes);

  std::FILE* in = MemoryInput(input);
  MemorySink out;
  zev::dds::PrepareStatus status = zev::dds::PrepareDds(in, out.file);
  std::fclose(in);
  std::string tagged = out.Take();
  if (status == zev::dds::PrepareStatus::Failed) std::abort();
  if (status == zev::dds::PrepareStatus::NotDds || status == zev::dds::PrepareStatus::HoldsTags)
    return 0;
  Render(tagged, quotes);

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
