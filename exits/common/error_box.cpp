/*
 * Shows the exits' message boxes through the platform's box, each system-modal with the error
 * icon; the question adds OK and Cancel with Cancel preselected.
 */
#include "zev/exits/error_box.h"

#include "zev/platform/message_box.h"

namespace zev::exits {

void ShowErrorBox(const std::string& title, const std::string& text) {
  platform::Box box;
  box.title = title;
  box.text = text;
  box.icon = platform::BoxIcon::Error;
  box.systemModal = true;
  platform::ShowBox(box);
}

bool AskOkCancel(const std::string& title, const std::string& text) {
  platform::Box box;
  box.title = title;
  box.text = text;
  box.buttons = platform::BoxButtons::OkCancel;
  box.defaultAnswer = platform::BoxAnswer::Cancel;
  box.icon = platform::BoxIcon::Error;  // the exits' boxes all carry it
  box.systemModal = true;
  // Any answer other than OK yields false.
  return platform::ShowBox(box) == platform::BoxAnswer::Ok;
}

}  // namespace zev::exits
