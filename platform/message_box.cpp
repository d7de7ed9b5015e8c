#include "zev/platform/message_box.h"

#include <strings.h>
#include <cstdio>
#include <mutex>

namespace zev::platform {
namespace {

std::mutex& PresenterMutex() {
  static std::mutex mutex;
  return mutex;
}

BoxPresenter& Presenter() {
  static BoxPresenter presenter;
  return presenter;
}

const char* ButtonsText(BoxButtons buttons) {
  switch (buttons) {
    case BoxButtons::Ok:
      return "OK";
    case BoxButtons::OkCancel:
      return "OK/Cancel";
    case BoxButtons::YesNo:
      return "Yes/No";
    case BoxButtons::YesNoCancel:
      return "Yes/No/Cancel";
    case BoxButtons::RetryCancel:
      return "Retry/Cancel";
  }
  return "OK";
}

// A box's text carries names and texts from files: a control character
// other than a line end or a tab (C0, DEL, and C1 in its UTF-8 form) is
// shown as an escape ("\x1B"), so that none of them can drive the terminal.
std::string Printable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
              static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if ((c >= 0x20 || c == '\n' || c == '\t') && c != 0x7F && !c1) {
      out += text[i];
      continue;
    }
    if (c1) c = static_cast<unsigned char>(text[++i]);
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02X", c);
    out += escape;
  }
  return out;
}

}  // namespace

const char* AnswerName(BoxAnswer answer) {
  switch (answer) {
    case BoxAnswer::Ok:
      return "ok";
    case BoxAnswer::Cancel:
      return "cancel";
    case BoxAnswer::Retry:
      return "retry";
    case BoxAnswer::Yes:
      return "yes";
    case BoxAnswer::No:
      return "no";
  }
  return "ok";
}

bool AnswerFromName(const std::string& name, BoxAnswer* answer) {
  for (BoxAnswer a :
       {BoxAnswer::Ok, BoxAnswer::Cancel, BoxAnswer::Retry, BoxAnswer::Yes, BoxAnswer::No}) {
    if (strcasecmp(name.c_str(), AnswerName(a)) == 0) {
      *answer = a;
      return true;
    }
  }
  return false;
}

bool ButtonsOffer(BoxButtons buttons, BoxAnswer answer) {
  switch (buttons) {
    case BoxButtons::Ok:
      return answer == BoxAnswer::Ok;
    case BoxButtons::OkCancel:
      return answer == BoxAnswer::Ok || answer == BoxAnswer::Cancel;
    case BoxButtons::YesNo:
      return answer == BoxAnswer::Yes || answer == BoxAnswer::No;
    case BoxButtons::YesNoCancel:
      return answer == BoxAnswer::Yes || answer == BoxAnswer::No || answer == BoxAnswer::Cancel;
    case BoxButtons::RetryCancel:
      return answer == BoxAnswer::Retry || answer == BoxAnswer::Cancel;
  }
  return false;
}

BoxAnswer PresentOnStandardError(const Box& box) {
  std::fprintf(stderr, "[%s]\n%s\n", Printable(box.title).c_str(), Printable(box.text).c_str());
  if (box.buttons != BoxButtons::Ok) {
    std::fprintf(stderr, "(%s: answered %s)\n", ButtonsText(box.buttons),
                 AnswerName(box.defaultAnswer));
  }
  std::fflush(stderr);
  return box.defaultAnswer;
}

BoxAnswer ShowBox(const Box& box) noexcept {
  try {
    BoxPresenter presenter;
    {
      std::lock_guard<std::mutex> lock(PresenterMutex());
      presenter = Presenter();
    }
    if (presenter) return presenter(box);
    return PresentOnStandardError(box);
  } catch (...) {
    return box.defaultAnswer;
  }
}

BoxPresenter SetBoxPresenter(BoxPresenter presenter) {
  std::lock_guard<std::mutex> lock(PresenterMutex());
  BoxPresenter previous = std::move(Presenter());
  Presenter() = std::move(presenter);
  return previous;
}

}  // namespace zev::platform
