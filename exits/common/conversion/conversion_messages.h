// The error boxes of the code-page conversion, with their exact texts.
#pragma once

#include <string>

namespace zev::exits::conversion {

void ShowControlFileNotFound();
void ShowControlFileNotOpened(const std::string& controlPath);
void ShowMoreThanOneEntry(const std::string& controlPath);
// `targetLanguage` is named in the text when it is not empty.
void ShowNoEntry(const std::string& controlPath, const std::string& targetLanguage);

// A failed conversion step; `rc` says where it failed (see ConvertCodePageStep).
void ShowStepFailure(const std::string& from, const std::string& to, int rc);
// The input could not be copied to the output where no conversion was due.
void ShowCopyFailure(const std::string& inputPath);

}  // namespace zev::exits::conversion
