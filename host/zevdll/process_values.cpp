// Process-wide values by id, the command line, and the start and end of the
// services.
#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "host_messages.h"
#include "lifecycle.h"
#include "zev/exits/entry_guard.h"
#include "zev/platform/c_buffer.h"
#include "zev/platform/code_page.h"

using zev::exits::GuardEntry;

extern "C" {
// Set to 1 by initdbcs when the ANSI code page is double-byte and to 0 otherwise. Until initdbcs
// runs it stays 0.
__attribute__((visibility("default"))) int32_t _dbcs_cp = 0;
}

namespace zev::zevdll {
namespace {

// Ids run from 0 to ZEV_MAX_STRING_ID inclusive, hence the +1.
constexpr std::size_t kIds = ZEV_MAX_STRING_ID + 1;

// The host's directory names, strings 7 to 34, as they are until a caller
// sets them.
const char* DefaultString(std::size_t id) {
  // Ids without a case, such as 21, 24 and 0 to 6, start as empty strings.
  switch (id) {
    case 7:
      return "PROPERTY";
    case 8:
      return "CTRL";
    case 9:
      return "PGM";
    case 10:
      return "MEM";
    case 11:
      return "DICT";
    case 12:
      return "TABLE";
    case 13:
      return "LIST";
    case 14:
      return "SOURCE";
    case 15:
      return "SSOURCE";
    case 16:
      return "STARGET";
    case 17:
      return "TARGET";
    case 18:
      return "DLL";
    case 19:
      return "MSG";
    case 20:
      return "EXPORT";
    case 22:
      return "IMPORT";
    case 23:
      return "ZEV";
    case 26:
      return "SNOMATCH";
    case 33:
      return "MT";
    case 34:
      return "RTF";
    default:
      return "";
  }
}

// All fields are guarded by mutex. argumentPointers points into the strings owned by arguments, so
// both must change together.
struct Values {
  std::mutex mutex;
  std::array<std::string, kIds> strings;
  std::array<ZEVULONG, kIds> numbers{};
  bool filled = false;
  std::vector<std::string> arguments;
  std::vector<char*> argumentPointers;

  // Called with the mutex held.
  void FillDefaults() {
    // filled stops a second call from overwriting values that callers have set since.
    if (filled) return;
    for (std::size_t id = 0; id < kIds; ++id) strings[id] = DefaultString(id);
    numbers.fill(0);
    filled = true;
  }
};

Values& TheValues() {
  static Values values;
  return values;
}

// Blanks separate arguments, double quotes group them (and are dropped).
std::vector<std::string> SplitCommandLine(const char* line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (const char* p = line; *p != '\0'; ++p) {
    char c = *p;
    // A quote toggles quoting and starts a word, so `a "b c" ""` gives "a", "b c" and an empty
    // argument, and x"y z"w gives "xy zw".
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
      if (inWord) words.push_back(std::move(word));
      // The moved-from word is cleared so the next argument starts empty.
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

std::vector<std::string> OwnArguments() {
  // Linux lists the process's arguments, argv[0] included, separated by NULs. If the file cannot
  // be read, the result has no words.
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\0', start);
    // A last argument without a trailing NUL is still taken whole.
    if (end == std::string::npos) end = all.size();
    words.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

}  // namespace

void ForgetValues() {
  Values& v = TheValues();
  std::lock_guard<std::mutex> lock(v.mutex);
  // Clearing filled makes FillDefaults actually restore the defaults. The argv array from an
  // earlier UtlGetArgs call is released below.
  v.filled = false;
  v.FillDefaults();
  v.arguments.clear();
  v.argumentPointers.clear();
}

}  // namespace zev::zevdll

using namespace zev::zevdll;

extern "C" void initdbcs(void) {
  _dbcs_cp = zev::platform::IsDoubleByteCodePage(zev::platform::AnsiCodePage()) ? 1 : 0;
}

// The module handle is unused. initdbcs runs on every call, while the defaults are filled only
// once.
extern "C" uint16_t UtlInitUtils(ZEVHMODULE) {
  initdbcs();
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [] {
    Values& v = TheValues();
    std::lock_guard<std::mutex> lock(v.mutex);
    v.FillDefaults();
    return static_cast<uint16_t>(ZEV_NO_ERROR);
  });
}

extern "C" uint16_t UtlTerminateUtils(void) {
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [] {
    // Each piece listed in lifecycle.h gives up its process-wide state here.
    CloseAllFiles();
    CloseAllPropertyObjects();
    ForgetWindowsAndModules();
    ForgetLanguages();
    ForgetValues();
    return static_cast<uint16_t>(ZEV_NO_ERROR);
  });
}

extern "C" uint16_t UtlSetString(uint16_t id, const char* value) {
  // The id is checked before any locking. A null value is stored as an empty string.
  if (id >= kIds) return ZEV_ERROR_INVALID_PARAMETER;
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&] {
    Values& v = TheValues();
    std::lock_guard<std::mutex> lock(v.mutex);
    // Defaults are filled before the write. A later fill would otherwise replace this value.
    v.FillDefaults();
    v.strings[id] = value != nullptr ? value : "";
    return static_cast<uint16_t>(ZEV_NO_ERROR);
  });
}

extern "C" uint16_t UtlQueryString(uint16_t id, char* buffer, uint16_t size) {
  // The lock is held across the copy, so a concurrent UtlSetString cannot change the string
  // mid-copy.
  if (id >= kIds || buffer == nullptr || size == 0) return ZEV_ERROR_INVALID_PARAMETER;
  Values& v = TheValues();
  std::lock_guard<std::mutex> lock(v.mutex);
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&] {
    v.FillDefaults();
    zev::platform::CopyToBuffer(v.strings[id], buffer, size);
    return static_cast<uint16_t>(ZEV_NO_ERROR);
  });
}

extern "C" uint16_t UtlSetULong(uint16_t id, ZEVULONG value) {
  if (id >= kIds) return ZEV_ERROR_INVALID_PARAMETER;
  Values& v = TheValues();
  std::lock_guard<std::mutex> lock(v.mutex);
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&] {
    v.FillDefaults();
    v.numbers[id] = value;
    return static_cast<uint16_t>(ZEV_NO_ERROR);
  });
}

extern "C" ZEVULONG UtlQueryULong(uint16_t id) {
  // An out-of-range id returns 0, which looks the same as a stored 0.
  if (id >= kIds) return 0;
  Values& v = TheValues();
  std::lock_guard<std::mutex> lock(v.mutex);
  return GuardEntry<ZEVULONG>(0, [&] {
    v.FillDefaults();
    return v.numbers[id];
  });
}

extern "C" uint16_t UtlGetArgs(const char* commandLine, uint16_t* argc, char*** argv) {
  if (argc == nullptr || argv == nullptr) return ZEV_ERROR_INVALID_PARAMETER;
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&] {
    // A null command line means the process's own arguments, read from /proc.
    std::vector<std::string> words =
        commandLine != nullptr ? SplitCommandLine(commandLine) : OwnArguments();
    // argc is 16 bits wide, so more than 65535 words are rejected.
    if (words.size() > 0xFFFF) return static_cast<uint16_t>(ZEV_ERROR_INVALID_PARAMETER);
    Values& v = TheValues();
    std::lock_guard<std::mutex> lock(v.mutex);
    v.arguments = std::move(words);
    v.argumentPointers.clear();
    // The pointers address the strings stored in v.arguments, and a null entry ends the list as in
    // a C argv. They stay valid until the next UtlGetArgs call or ForgetValues.
    for (std::string& word : v.arguments) v.argumentPointers.push_back(word.data());
    v.argumentPointers.push_back(nullptr);
    *argc = static_cast<uint16_t>(v.arguments.size());
    *argv = v.argumentPointers.data();
    return static_cast<uint16_t>(ZEV_NO_ERROR);
  });
}

extern "C" int32_t UtlCopyParameter(char* target, const char* value, uint16_t maximum,
                                    uint16_t report) {
  if (target == nullptr || value == nullptr || maximum == 0) return 0;
  std::size_t length = std::strlen(value);
  // maximum counts the terminator. With maximum 8, a 7-character value is copied, while an
  // 8-character one is refused, reported with a limit of 7, and target is left untouched.
  if (length >= maximum) {
    if (WantsReport(report)) {
      GuardEntry(0, [&] {
        return ShowMessage(kMessageValueTooLong, ZEV_STYLE_OK, ZEV_KIND_ERROR,
                           {value, std::to_string(maximum - 1)});
      });
    }
    return 0;
  }
  std::memcpy(target, value, length + 1);
  return 1;
}

extern "C" uint32_t UtlTime(uint32_t* time) {
  // Seconds since the epoch, narrowed to 32 bits.
  uint32_t now = static_cast<uint32_t>(std::time(nullptr));
  if (time != nullptr) *time = now;
  return now;
}
