// A stand-in for the plain-text exit that leaves a visible mark: like a
// code-page conversion it turns byte E9 into 82 at import and back at
// export. It records what it was given, and fails when told to.
#include <string>

#include "zev/exits/exit_contract.h"
#include "zev/exits/produced_file.h"

extern "C" {
// Any nonzero value makes both entry points return 0.
ZEV_EXIT_EXPORT int32_t fake_ansi_fail = 0;
ZEV_EXIT_EXPORT int32_t fake_ansi_calls = 0;
// Holds the eight arguments of the latest ZEVPRESEG2 call as integers, so that pointers can be
// compared with the caller's.
ZEV_EXIT_EXPORT intptr_t fake_ansi_args[8] = {};
}

namespace {

// Holds the converted bytes of the latest conversion.
std::string received;

// Reads all of "from", replacing each byte a with b, and then writes the result to "to". The input
// is closed at the end of its block, so "from" and "to" may name the same file. It returns false
// if a file cannot be opened, the write is short, or the close fails.
bool Convert(const std::string& from, const std::string& to, unsigned char a, unsigned char b) {
  std::string text;
  {
    zev::exits::StdioFile in(from, "rb");
    if (!in) return false;
    int c;
    while ((c = std::fgetc(in.get())) != EOF) text += static_cast<char>(c == a ? b : c);
  }
  received = text;
  zev::exits::StdioFile out(to, "wb");
  return out && std::fwrite(text.data(), 1, text.size(), out.get()) == text.size() && out.Close();
}

}  // namespace

extern "C" ZEV_EXIT_EXPORT const char* fake_ansi_received() {
  return received.c_str();
}

ZEV_EXIT_API int32_t ZEVPRESEG2(const char* markupName, const char* modeText, const char* extraText,
                                const char* sourcePath, char* outputPath, int32_t* noSegmentFlag,
                                ZEVHWND progressWindow, int16_t* cancelFlag) {
  ++fake_ansi_calls;
  intptr_t args[] = {(intptr_t)markupName,     (intptr_t)modeText,   (intptr_t)extraText,
                     (intptr_t)sourcePath,     (intptr_t)outputPath, (intptr_t)noSegmentFlag,
                     (intptr_t)progressWindow, (intptr_t)cancelFlag};
  for (int i = 0; i < 8; ++i) fake_ansi_args[i] = args[i];
  // The path is stored before the failure check, so even a failing call has already named its file
  // in outputPath.
  std::optional<std::string> produced = zev::exits::NewProducedFile("\\fakeansi.tmp");
  if (!produced) return 0;
  zev::exits::StoreOutputPath(outputPath, *produced);
  if (fake_ansi_fail != 0 || !Convert(sourcePath, *produced, 0xE9, 0x82)) return 0;
  *noSegmentFlag = 0;
  return 1;
}

ZEV_EXIT_API int32_t ZEVPOSTUNSEG2(const char* reserved1, const char* reserved2,
                                   const char* reserved3, const char* exportPath,
                                   intptr_t reserved5, int16_t* cancelFlag) {
  ++fake_ansi_calls;
  // A failing call returns before touching the file, so the file keeps what was written to it.
  if (fake_ansi_fail != 0) return 0;
  return Convert(exportPath, exportPath, 0x82, 0xE9) ? 1 : 0;
}
