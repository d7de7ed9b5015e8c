// Message and question boxes. Components only describe the box; the program
// that loaded them decides how it is presented (a terminal, a dialog, a test
// recorder). Without a presenter the box goes to standard error and is
// answered with its default button: a library never waits for input.
#pragma once

#include <functional>
#include <string>

#include "zev/platform/api.h"

namespace zev::platform {

enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };

// Values of the Windows dialog answers, which stored settings may rely on.
enum class BoxAnswer { Ok = 1, Cancel = 2, Retry = 4, Yes = 6, No = 7 };

enum class BoxIcon { None, Error, Warning, Question, Information };

struct Box {
  std::string title;
  std::string text;
  BoxButtons buttons = BoxButtons::Ok;
  BoxAnswer defaultAnswer = BoxAnswer::Ok;
  BoxIcon icon = BoxIcon::None;
  bool systemModal = false;
};

using BoxPresenter = std::function<BoxAnswer(const Box&)>;

// Shows the box through the installed presenter and returns the answer.
ZEV_PLATFORM_API BoxAnswer ShowBox(const Box& box) noexcept;

// Installs a presenter (an empty one restores the default) and returns the
// one it replaces, so that a scope can put it back.
ZEV_PLATFORM_API BoxPresenter SetBoxPresenter(BoxPresenter presenter);

// The presentation used when nobody installed one.
ZEV_PLATFORM_API BoxAnswer PresentOnStandardError(const Box& box);

// Short names of answers and buttons, for printing and for scripted answers.
ZEV_PLATFORM_API const char* AnswerName(BoxAnswer answer);
ZEV_PLATFORM_API bool AnswerFromName(const std::string& name, BoxAnswer* answer);
ZEV_PLATFORM_API bool ButtonsOffer(BoxButtons buttons, BoxAnswer answer);

}  // namespace zev::platform
