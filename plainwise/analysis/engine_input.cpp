/*
 * Writes the engine's input file from the working document and maps positions back. Each segment's
 * text goes through ConvertSegment into pieces, and EngineLineOf joins them into one line; the
 * lines are written through the core services in chunks. PLWConvertToSourcePos runs the same
 * conversion for one segment. OutputFile owns the handle and one ok flag that every write and the
 * close fold into.
 */
#include "engine_input.h"

#include <vector>

#include "context_files.h"
#include "messages.h"
#include "segment_conversion.h"
#include "zev/exits/entry_guard.h"

namespace zev::plainwise {
namespace {

// The text gathered so far is written once it reaches this many bytes.
constexpr std::size_t kWriteChunk = 65536;
// Findings place themselves in their line with 16-bit positions.
constexpr std::size_t kLongestLine = 0xFFFF;

// An open file of the core services, closed at the end of the scope.
class OutputFile {
 public:
  OutputFile(const std::string& path, ZEVHWND owner) {
    uint16_t action = 0;
    ok_ = UtlOpenHwnd(path.c_str(), &handle_, &action, 0, ZEV_ATTRIBUTE_NORMAL,
                      ZEV_CREATE_OR_REPLACE, ZEV_MODE_WRITE, 0, ZEV_REPORT, owner) == ZEV_NO_ERROR;
  }
  ~OutputFile() { Close(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool ok() const { return ok_; }
  // After one failure, every later Write does nothing and returns false. An empty string succeeds
  // without a call.
  bool Write(const std::string& bytes) {
    uint32_t done = 0;
    ok_ = ok_ &&
          (bytes.empty() || UtlWrite(handle_, bytes.data(), static_cast<uint32_t>(bytes.size()),
                                     &done, ZEV_REPORT) == ZEV_NO_ERROR);
    return ok_;
  }
  // A failing close turns ok false. The handle is cleared so the destructor does not close it a
  // second time.
  bool Close() {
    if (handle_ != 0) ok_ = UtlClose(handle_, ZEV_REPORT) == ZEV_NO_ERROR && ok_;
    handle_ = 0;
    return ok_;
  }

 private:
  ZEVHFILE handle_ = 0;
  bool ok_ = false;
};

}  // namespace

// Only a dot after the last separator counts: "doc.SEG" gives "doc.PLW", and "dir.x/doc" gives
// "dir.x/doc.PLW".
std::string EngineInputPath(const std::string& workingSegmentedFile) {
  std::size_t name = workingSegmentedFile.find_last_of("/\\");
  name = name == std::string::npos ? 0 : name + 1;
  std::size_t dot = workingSegmentedFile.rfind('.');
  if (dot == std::string::npos || dot < name) return workingSegmentedFile + ".PLW";
  return workingSegmentedFile.substr(0, dot) + ".PLW";
}

bool WriteEngineInput(PlwContext* context) {
  std::string path = EngineInputPath(context->workingSegFile);
  SetField(context->engineInputFile, path);
  context->segmentsNotChecked = 0;
  OutputFile file(path, context->ownerWindow);
  if (!file.ok()) return false;
  std::string out;
  std::vector<LinePiece> pieces;
  uint32_t written = 0;  // segments written so far
  for (uint32_t n = 1;; ++n) {
    ZEVBSEGMENT* segment = ZEVBGetVisSeg(&context->document, &n);
    if (segment == nullptr) break;
    for (; written + 1 < n; ++written) out += "\r\n";
    if (segment->text != nullptr && segment->text[0] != '\0') {
      if (!ConvertSegment(context, segment->text, segment->status, &pieces)) return false;
      std::string line = EngineLineOf(pieces);
      if (line.size() <= kLongestLine) {
        out += line;
      } else {
        // Findings beyond the positions could not be placed: the segment
        // stays unchecked (an empty line keeps the numbers), and says so.
        ++context->segmentsNotChecked;
        ShowWarning(context, kMessageSegmentNotChecked,
                    {std::to_string(n), context->documentPath, std::to_string(line.size()),
                     std::to_string(kLongestLine)});
      }
    }
    out += "\r\n";
    written = n;
    if (out.size() >= kWriteChunk) {
      if (!file.Write(out)) return false;
      out.clear();
    }
  }
  // The rest is written and the file closed; a failing close fails the whole write.
  return file.Write(out) && file.Close();
}

}  // namespace zev::plainwise

using namespace zev::plainwise;

extern "C" int32_t PLWConvertToSourcePos(PlwContext* context, uint32_t segment, uint16_t* start,
                                         uint16_t* extent) {
  // A segment that is missing or has no text maps to start and extent 0 and still gives 1. Bad
  // arguments or a failed conversion give 0.
  if (context == nullptr || start == nullptr || extent == nullptr) return 0;
  return zev::exits::GuardEntry<int32_t>(0, [&]() -> int32_t {
    ZEVBSEGMENT* s = ZEVBGetSeg(&context->document, segment);
    if (s == nullptr || s->text == nullptr) {
      *start = 0;
      *extent = 0;
      return 1;
    }
    std::vector<LinePiece> pieces;
    if (!ConvertSegment(context, s->text, s->status, &pieces)) return 0;
    MapToSegment(pieces, start, extent);
    return 1;
  });
}
