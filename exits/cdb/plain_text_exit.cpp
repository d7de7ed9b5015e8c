/*
 * Loads the plain-text exit by name for each call, looks up ZEVPRESEG2 or ZEVPOSTUNSEG2, and maps
 * what it gives into a HandOff: kSkipped when the entry point is missing, kFailed on a zero
 * result, otherwise kDone.
 */
#include "plain_text_exit.h"

#include <vector>

#include "zev/exits/exit_contract.h"
#include "zev/platform/library.h"

namespace zev::cdb {

HandOff PlainTextImport(const char* markupName, const char* modeText, const char* extraText,
                        const std::string& file, std::string* produced, ZEVHWND progressWindow,
                        std::int16_t* cancelFlag) {
  produced->clear();
  platform::Library exit = platform::Library::Load(kPlainTextExit);
  auto preseg = exit.Entry<ZevPreSeg2Fn>("ZEVPRESEG2");
  if (preseg == nullptr) return HandOff::kSkipped;
  // This is a zeroed buffer for the exit to write the name of the file it produced.
  std::vector<char> output(kZevMaxPath, '\0');
  std::int32_t noSegment = 0;
  std::int32_t result = preseg(markupName, modeText, extraText, file.c_str(), output.data(),
                               &noSegment, progressWindow, cancelFlag);
  // The last byte is forced to a terminator even if the exit filled the whole buffer.
  output.back() = '\0';
  // A name equal to the input file is not reported, so the caller is never given the input as a
  // file it owns.
  if (output[0] != '\0' && file != output.data()) *produced = output.data();
  // A nonzero result with no produced name still counts as a failure.
  if (result == 0 || output[0] == '\0') return HandOff::kFailed;
  return HandOff::kDone;
}

HandOff PlainTextExport(const char* reserved1, const char* reserved2, const char* reserved3,
                        const std::string& file, std::intptr_t reserved5,
                        std::int16_t* cancelFlag) {
  platform::Library exit = platform::Library::Load(kPlainTextExit);
  auto postunseg = exit.Entry<ZevPostUnseg2Fn>("ZEVPOSTUNSEG2");
  if (postunseg == nullptr) return HandOff::kSkipped;
  if (postunseg(reserved1, reserved2, reserved3, file.c_str(), reserved5, cancelFlag) == 0)
    return HandOff::kFailed;
  return HandOff::kDone;
}

}  // namespace zev::cdb
