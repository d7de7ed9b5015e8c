/*
 * Turns message numbers into shown text. Message files of 'NNN text' lines are parsed once per
 * path into a process-wide cache; the file in use is the one chosen by UseMessageFile, or else one
 * picked from the host profile's user language. FormatMessage fills the inserts and breaks lines,
 * ShowMessage adds buttons and an icon from the style bits and shows a box, and Report does so
 * only for a failed outcome whose report flag asks, appending the outcome's reason as the last
 * insert.
 */
#include "host_messages.h"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "zev/host/folder_layout.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/library.h"
#include "zev/platform/message_box.h"
#include "zev/platform/profile.h"
#include "zev/workbench/language_codes.h"

namespace zev::zevdll {
namespace {

using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;

// `files` caches parsed message files by path; the mutex guards it and `chosen` together.
struct MessageCatalogue {
  std::mutex mutex;
  std::string chosen;  // named by UtlInitError; empty: the default
  std::map<std::string, std::map<std::uint16_t, std::string>> files;
};

MessageCatalogue& Catalogue() {
  static MessageCatalogue catalogue;
  return catalogue;
}

// "NNN text" lines; "#" lines and blank lines are comments.
bool ParseMessageFile(const std::string& path, std::map<std::uint16_t, std::string>* messages) {
  // Example: '123 Cannot copy %1' stores 'Cannot copy %1' under 123. A line needs 1 to 5 leading
  // digits and then a space, so '#' lines, blank lines and plain text are skipped, and '70000 x'
  // falls out of range. A later line with the same number replaces the earlier one. Returns false
  // only when the file cannot be opened.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t digits = line.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string::npos || line[digits] != ' ' || digits > 5) continue;
    unsigned long number = std::stoul(line.substr(0, digits));
    if (number <= 0xFFFF) (*messages)[static_cast<std::uint16_t>(number)] = line.substr(digits + 1);
  }
  return true;
}

// The text of message `id` in the file in use; false when it has none.
bool LookUp(std::uint16_t id, std::string* text) {
  MessageCatalogue& c = Catalogue();
  std::lock_guard<std::mutex> lock(c.mutex);
  // The default file is worked out anew on each lookup, so a changed profile language takes effect
  // with the next message.
  std::string path = c.chosen.empty() ? DefaultMessageFile() : c.chosen;
  auto file = c.files.find(path);
  if (file == c.files.end()) {
    std::map<std::uint16_t, std::string> messages;
    // The parse result is not checked: a file that cannot be opened is cached as empty, so its
    // messages take the plain form and it is not read again.
    ParseMessageFile(path, &messages);
    file = c.files.emplace(path, std::move(messages)).first;
  }
  auto message = file->second.find(id);
  if (message == file->second.end()) return false;
  *text = message->second;
  return true;
}

// A backslash and "n", in the text or in an insert, is a line break.
std::string BreakLines(const std::string& text) {
  std::string broken;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Runs after Fill in FormatMessage, so a backslash-n inside an insert breaks the line too.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      broken += '\n';
      ++i;
    } else {
      broken += text[i];
    }
  }
  return broken;
}

// %1 to %9 take the inserts ("%%" is one "%").
std::string Fill(const std::string& pattern, const std::vector<std::string>& inserts) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size()) {
      char next = pattern[i + 1];
      // Example: 'copy %1 to %2' with the one insert 'a' gives 'copy a to ': a number past the
      // inserts drops out. A '%' before any other character stays as it is.
      if (next >= '1' && next <= '9') {
        std::size_t n = static_cast<std::size_t>(next - '1');
        if (n < inserts.size()) out += inserts[n];
        ++i;
        continue;
      }
      if (next == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

const char* KindTitle(std::uint16_t kind) {
  switch (kind) {
    case ZEV_KIND_ERROR:
      return "Error";
    case ZEV_KIND_WARNING:
      return "Warning";
    case ZEV_KIND_INFORMATION:
      return "Information";
    case ZEV_KIND_QUESTION:
      return "Question";
    default:
      return "Message";
  }
}

// The icon of a style, or without one in the style that of the kind.
BoxIcon IconOf(std::uint16_t style, std::uint16_t kind) {
  // The high nibble of the style holds the icon, the low nibble the buttons.
  std::uint16_t icon = style & 0xF0;
  if (icon == 0) {
    icon = kind == ZEV_KIND_ERROR         ? ZEV_STYLE_ICON_ERROR
           : kind == ZEV_KIND_WARNING     ? ZEV_STYLE_ICON_WARNING
           : kind == ZEV_KIND_QUESTION    ? ZEV_STYLE_ICON_QUESTION
           : kind == ZEV_KIND_INFORMATION ? ZEV_STYLE_ICON_INFORMATION
                                          : 0;
  }
  switch (icon) {
    case ZEV_STYLE_ICON_ERROR:
      return BoxIcon::Error;
    case ZEV_STYLE_ICON_QUESTION:
      return BoxIcon::Question;
    case ZEV_STYLE_ICON_WARNING:
      return BoxIcon::Warning;
    case ZEV_STYLE_ICON_INFORMATION:
      return BoxIcon::Information;
    default:
      return BoxIcon::None;
  }
}

// Buttons and the default answer of a style.
void ButtonsOf(std::uint16_t style, BoxButtons* buttons, BoxAnswer* answer) {
  // ZEV_STYLE_DEFAULT_SECOND makes the second button the default, e.g. No for Yes/No.
  bool second = (style & ZEV_STYLE_DEFAULT_SECOND) != 0;
  switch (style & 0x0F) {
    case ZEV_STYLE_OKCANCEL:
      *buttons = BoxButtons::OkCancel;
      *answer = second ? BoxAnswer::Cancel : BoxAnswer::Ok;
      return;
    case ZEV_STYLE_YESNOCANCEL:
      *buttons = BoxButtons::YesNoCancel;
      *answer = second ? BoxAnswer::No : BoxAnswer::Yes;
      return;
    case ZEV_STYLE_YESNO:
      *buttons = BoxButtons::YesNo;
      *answer = second ? BoxAnswer::No : BoxAnswer::Yes;
      return;
    case ZEV_STYLE_RETRYCANCEL:
      *buttons = BoxButtons::RetryCancel;
      *answer = second ? BoxAnswer::Cancel : BoxAnswer::Retry;
      return;
    default:  // 0, and 2: a message the caller only shows
      *buttons = BoxButtons::Ok;
      *answer = BoxAnswer::Ok;
      return;
  }
}

}  // namespace

std::string MessageFileFor(const std::string& language) {
  std::string directory = platform::LibraryDirectory() + "/messages/";
  // Only the primary part of the language code names the file: a code 'de-CH' looks for
  // zev-de.msg. The codes 'x' and 'und', and a missing file, fall back to zev-en.msg.
  std::string code = workbench::LanguageCode(language.empty() ? "English(U.S.)" : language);
  std::string primary = code.substr(0, code.find('-'));
  std::string own = directory + "zev-" + primary + ".msg";
  if (primary != "x" && primary != "und" && platform::FileExists(own)) return own;
  return directory + "zev-en.msg";
}

std::string DefaultMessageFile() {
  return MessageFileFor(
      platform::GetProfileString(host::HostProfilePath(), "ZevStart", "UserLang"));
}

// An empty path returns to the default file and succeeds; an unreadable one also returns to the
// default but answers false. A readable file replaces any cached copy of the same path, so
// choosing it again rereads it.
bool UseMessageFile(const std::string& path) {
  MessageCatalogue& c = Catalogue();
  std::lock_guard<std::mutex> lock(c.mutex);
  std::map<std::uint16_t, std::string> messages;
  if (path.empty() || !ParseMessageFile(path, &messages)) {
    c.chosen.clear();
    return path.empty();
  }
  c.chosen = path;
  c.files[path] = std::move(messages);
  return true;
}

MessageText FormatMessage(std::uint16_t id, std::uint16_t kind,
                          const std::vector<std::string>& inserts) {
  MessageText m;
  // The title is the kind's word and the number, e.g. 'Error 42'. Without a text for the id the
  // inserts are still shown: 'Message 42: a, b'.
  m.title = std::string(KindTitle(kind)) + " " + std::to_string(id);
  std::string pattern;
  if (LookUp(id, &pattern)) {
    m.text = BreakLines(Fill(pattern, inserts));
  } else {
    m.text = "Message " + std::to_string(id);
    for (std::size_t i = 0; i < inserts.size(); ++i) m.text += (i == 0 ? ": " : ", ") + inserts[i];
    m.text = BreakLines(m.text);
  }
  return m;
}

std::uint16_t ShowMessage(std::uint16_t id, std::uint16_t style, std::uint16_t kind,
                          const std::vector<std::string>& inserts) {
  MessageText m = FormatMessage(id, kind, inserts);
  platform::Box box;
  box.title = std::move(m.title);
  box.text = std::move(m.text);
  ButtonsOf(style, &box.buttons, &box.defaultAnswer);
  box.icon = IconOf(style, kind);
  box.systemModal = (style & ZEV_STYLE_SYSTEM_MODAL) != 0;
  return static_cast<std::uint16_t>(platform::ShowBox(box));
}

std::uint16_t Report(const Outcome& outcome, std::uint16_t report, std::uint16_t id,
                     std::vector<std::string> inserts) {
  // The reason follows the caller's inserts: UtlCopy's source and target are %1 and %2, so the
  // reason is %3. The box has only an OK button and the error kind, and the code is returned
  // whether or not it was shown.
  if (!outcome.ok() && WantsReport(report)) {
    inserts.push_back(outcome.why);
    ShowMessage(id, ZEV_STYLE_OK, ZEV_KIND_ERROR, inserts);
  }
  return outcome.code;
}

}  // namespace zev::zevdll
