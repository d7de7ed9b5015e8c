// The exits' error box: system-modal, a title, a text and an OK button.
#pragma once

#include <string>

namespace zev::exits {

void ShowErrorBox(const std::string& title, const std::string& text);

// An OK/Cancel question with Cancel as the default and the error icon;
// true for OK.
bool AskOkCancel(const std::string& title, const std::string& text);

}  // namespace zev::exits
