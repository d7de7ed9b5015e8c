// CheckCmdLine: the switches of a program that checks workbench documents.
//
// The arguments are joined without separators and walked switch by switch,
// as the workbench's programs always did, so that "/MARKUP=" and its value
// may come as two arguments. On Linux, switch names match in any letter case
// while values keep theirs, and a "/" inside a path belongs to the path: in
// the file list up to its closing parenthesis, and in the values of /DICT=,
// /TRM=, /PROFILE= and /MEM= up to the end of the argument. Inside the file
// list a name may stand in double quotes to hold blanks or commas.
#include <cstring>
#include <string>
#include <vector>

#include "context_files.h"
#include "messages.h"
#include "zev/exits/entry_guard.h"
#include "zev/platform/text_case.h"

namespace zev::plainwise {
namespace {

constexpr std::size_t kBufferSize = 32768;

enum class Action {
  Memory,
  Files,
  Markup,
  Out,
  Language,
  Dictionary,
  Terms,
  Profile,
  Quiet,
  NoDelete
};

struct SwitchRow {
  const char* longForm;
  const char* shortForm;
  Action action;
  bool pathValue;  // a "/" inside the argument belongs to the value
};

constexpr SwitchRow kSwitches[] = {
    {"/MEM=", "/ME=", Action::Memory, true},       {"/FILES=", "/FI=", Action::Files, true},
    {"/MARKUP=", "/MA=", Action::Markup, false},   {"/OUT=", "/OUT=", Action::Out, false},
    {"/SRCLNG=", "/SR=", Action::Language, false}, {"/DICT=", "/DI=", Action::Dictionary, true},
    {"/TRM=", "/TR=", Action::Terms, true},        {"/PROFILE=", "/PR=", Action::Profile, true},
    {"/QUIET", "/QU", Action::Quiet, false},       {"/NODEL", "/NO", Action::NoDelete, false},
};

struct Match {
  const SwitchRow* row = nullptr;
  std::size_t formLength = 0;
};

Match MatchSwitch(std::string_view text, std::size_t pos) {
  for (const SwitchRow& row : kSwitches) {
    if (platform::StartsWithNoCase(text, pos, row.longForm))
      return {&row, std::strlen(row.longForm)};
    if (platform::StartsWithNoCase(text, pos, row.shortForm))
      return {&row, std::strlen(row.shortForm)};
  }
  return {};
}

// The joined arguments with the places where each argument began.
struct Joined {
  std::string text;
  std::vector<bool> argumentStart;  // per byte, and one for the appended "/"
};

// Where the switch that starts at `pos` ends: at the next "/" that begins a
// switch. `last` is the position of the appended "/".
std::size_t SwitchEnd(const Joined& joined, std::size_t pos, std::size_t last, const Match& match) {
  const std::string& t = joined.text;
  std::size_t i = pos + 1;
  if (match.row == nullptr || !match.row->pathValue) {
    while (i < last && t[i] != '/') ++i;
    return i;
  }
  i = pos + match.formLength;
  int depth = 0;
  bool quoted = false;
  bool listClosed = false;  // after the list, any "/" ends the switch again
  for (; i < last; ++i) {
    char c = t[i];
    if (match.row->action == Action::Files) {
      if (c == '"' && depth > 0) quoted = !quoted;
      if (!quoted && c == '(') ++depth;
      if (!quoted && c == ')' && depth > 0 && --depth == 0) listClosed = true;
    }
    if (c == '/' && depth == 0 && (listClosed || joined.argumentStart[i])) break;
  }
  return i;
}

// Frees what an earlier command line left in the context.
void ForgetFileList(PlwContext* context) {
  for (std::size_t i = 0; i < context->fileCount; ++i) UnlockEntry(context, i);
  Release(context->fileList);
  Release(context->lockHandles);
  Release(context->lockCreated);
  context->fileCount = 0;
}

// The names of a file list value "(a,b c)" (without its parentheses),
// written one after the other, each with its terminator, from `names`
// on. Where the shell split the list into arguments, the names part as at a
// blank, so a name may need a byte more than the list had for it: the names
// do not go over the list in place.
bool SplitFileList(PlwContext* context, const char* list, std::size_t length, char* namesArea,
                   const std::vector<bool>& argumentStart, std::size_t listStart) {
  std::vector<char*> names;
  char* out = namesArea;
  char* start = nullptr;
  bool quoted = false;
  auto finish = [&] {
    if (start != nullptr && out > start && names.size() < PLW_MAX_FILES) names.push_back(start);
    if (start != nullptr) *out++ = '\0';
    start = nullptr;
  };
  for (std::size_t i = 0; i < length; ++i) {
    char c = list[i];
    if (!quoted && i > 0 && argumentStart[listStart + i]) finish();
    if (c == '"') {
      if (start == nullptr) start = out;
      quoted = !quoted;
      continue;
    }
    if (!quoted && (c == ' ' || c == ',' || c == '\r' || c == '\n')) {
      finish();
      continue;
    }
    if (start == nullptr) start = out;
    *out++ = c;
  }
  finish();

  ForgetFileList(context);
  std::size_t count = names.size();
  auto* array = AllocateZeroed<char*>((count + 1) * sizeof(char*));
  auto* handles = AllocateZeroed<ZEVHFILE>((count + 1) * sizeof(ZEVHFILE));
  auto* created = AllocateZeroed<uint8_t>(count + 1);
  if (array == nullptr || handles == nullptr || created == nullptr) {
    Release(array);
    Release(handles);
    Release(created);
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) array[i] = names[i];
  context->fileList = array;
  context->lockHandles = handles;
  context->lockCreated = created;
  context->fileCount = static_cast<uint16_t>(count);
  return true;
}

template <std::size_t N>
bool CopyValue(char (&field)[N], const std::string& value) {
  return UtlCopyParameter(field, value.c_str(), static_cast<uint16_t>(N), ZEV_REPORT) != 0;
}

// Carries out one switch; false (with the message shown) when it fails.
bool Apply(PlwContext* context, const Match& match, const Joined& joined, char* buffer,
           std::size_t pos, std::size_t end, uint8_t* flags) {
  std::string text(buffer + pos, end - pos);
  if (match.row == nullptr || match.row->action == Action::Out) {
    ShowError(context, kMessageBadSwitch, {text});
    return false;
  }
  std::string value = text.substr(match.formLength);
  switch (match.row->action) {
    case Action::Memory:
      return CopyValue(context->memory, value);
    case Action::Files: {
      if (value.size() < 2 || value.front() != '(' || value.back() != ')') {
        ShowError(context, kMessageBadSwitch, {text});
        return false;
      }
      std::size_t listStart = pos + match.formLength + 1;
      if (!SplitFileList(context, buffer + listStart, value.size() - 2, buffer + kBufferSize,
                         joined.argumentStart, listStart))
        return false;
      *flags |= PLW_SWITCH_FILES;
      return true;
    }
    case Action::Markup:
      if (!CopyValue(context->markup, value)) return false;
      *flags |= PLW_SWITCH_MARKUP;
      return true;
    case Action::Language:
      if (!CopyValue(context->sourceLanguage, value)) return false;
      if (UtlGetLangProp(context->sourceLanguage, nullptr) == 0) {
        ShowError(context, kMessageUnknownLanguage, {text});
        return false;
      }
      *flags |= PLW_SWITCH_LANGUAGE;
      return true;
    case Action::Dictionary:
      if (!CopyValue(context->dictionary, value)) return false;
      *flags |= PLW_SWITCH_DICTIONARY;
      return true;
    case Action::Terms:
      if (!CopyValue(context->termFile, value)) return false;
      *flags |= PLW_SWITCH_TERMS;
      return true;
    case Action::Profile:
      if (!CopyValue(context->profile, value)) return false;
      *flags |= PLW_SWITCH_PROFILE;
      return true;
    case Action::Quiet:
      context->quiet = 1;
      return true;
    case Action::NoDelete:
      context->keepInput = 1;
      return true;
    case Action::Out:
      break;
  }
  return false;
}

int32_t Parse(uint16_t argumentCount, char** argumentVector, PlwContext* context, uint8_t* flags) {
  if (argumentCount <= 1 || argumentVector == nullptr) {
    ShowError(context, kMessageNoArguments);
    return 0;
  }
  Joined joined;
  for (uint16_t i = 1; i < argumentCount; ++i) {
    const char* argument = argumentVector[i] != nullptr ? argumentVector[i] : "";
    std::size_t length = std::strlen(argument);
    // The joined arguments, the appended "/" and the terminator must fit.
    if (joined.text.size() + length + 2 > kBufferSize) {
      ShowError(context, kMessageBadSwitch, {argument});
      return 0;
    }
    joined.argumentStart.push_back(true);
    joined.argumentStart.resize(joined.text.size() + length, false);
    joined.text += argument;
  }
  std::size_t last = joined.text.size();
  joined.text += '/';
  joined.argumentStart.resize(joined.text.size(), true);

  ForgetFileList(context);
  Release(context->commandLine);
  // The joined line, then the names of the file list: at most a terminator
  // more per byte of the list.
  char* buffer = AllocateZeroed<char>(2 * kBufferSize);
  if (buffer == nullptr) return 0;
  std::memcpy(buffer, joined.text.data(), joined.text.size());
  // The file list's names point into the buffer, so it stays with the context.
  context->commandLine = buffer;

  std::size_t pos = 0;
  while (pos < last) {
    Match match = joined.text[pos] == '/' ? MatchSwitch(joined.text, pos) : Match{};
    std::size_t end = SwitchEnd(joined, pos, last, match);
    if (!Apply(context, match, joined, buffer, pos, end, flags)) return 0;
    pos = end;
  }
  return 1;
}

}  // namespace
}  // namespace zev::plainwise

using namespace zev::plainwise;

extern "C" int32_t CheckCmdLine(uint16_t argumentCount, char** argumentVector, PlwContext* context,
                                uint8_t* flags) {
  uint8_t ignored = 0;
  if (flags == nullptr) flags = &ignored;
  *flags = 0;
  if (context == nullptr) return 0;
  return zev::exits::GuardEntry<int32_t>(
      0, [&] { return Parse(argumentCount, argumentVector, context, flags); });
}
