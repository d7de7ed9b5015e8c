/*
 * Shows a message box through a presenter that the host can install, or else prints the box on
 * standard error and answers with the box's default. The presenter lives in a function-local
 * static guarded by a mutex, and SetBoxPresenter swaps it and hands back the old one. The name
 * functions map answers to lower-case words and back, and ButtonsOffer tells whether a set of
 * buttons includes a given answer.
 */
#include "zev/platform/message_box.h"

#include <strings.h>
#include <cstdio>
#include <mutex>

#include "zev/platform/printable.h"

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

// These labels are used only by the standard-error fallback.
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
  // Reached only for a value outside the enumerators.
  return "OK";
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

// The match ignores case, so "YES" and "Yes" both give BoxAnswer::Yes; when nothing matches,
// `answer` is left untouched.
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
  std::fprintf(stderr, "[%s]\n%s\n", Printable(box.title, true).c_str(),
               Printable(box.text, true).c_str());
  // A box with only OK offers no choice, so only a box with a choice reports which answer was
  // taken.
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
      // The presenter is copied under the lock and called after the lock is released, so a slow
      // presenter does not hold the mutex, and a presenter that calls SetBoxPresenter cannot
      // deadlock.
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
  // The previous presenter is returned so that a caller can put it back later.
  BoxPresenter previous = std::move(Presenter());
  Presenter() = std::move(presenter);
  return previous;
}

}  // namespace zev::platform
