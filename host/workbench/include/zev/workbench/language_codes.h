// The host's language names ("English(U.S.)", "German(national)") and the
// language codes of exchange formats ("en-US", "de-DE").
#pragma once

#include <string>

namespace zev::workbench {

// A known name gives its code; any other name a private-use code made of
// its letters and digits ("x-klingon"); an empty name "und".
std::string LanguageCode(const std::string& hostLanguage);

}  // namespace zev::workbench
