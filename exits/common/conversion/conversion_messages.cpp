/*
 * Builds the texts of the conversion's error boxes and shows each through ShowErrorBox.
 * Control-file problems appear under one title, and failed steps or copies under another. Every
 * text ends with the termination notice.
 */
#include "conversion_messages.h"

#include "zev/exits/error_box.h"

namespace zev::exits::conversion {
namespace {

constexpr const char* kControlTitle = "Conversion Control File Failure";
constexpr const char* kStepTitle = "Conversion Failure";
constexpr const char* kTerminated = "\n\nProcessing is terminated.";

}  // namespace

void ShowControlFileNotFound() {
  ShowErrorBox(
      kControlTitle,
      std::string("Conversion control file (VORNXXXX.CNV) cannot be found.") + kTerminated);
}

void ShowControlFileNotOpened(const std::string& controlPath) {
  ShowErrorBox(kControlTitle,
               "Conversion control file cannot be opened: " + controlPath + kTerminated);
}

void ShowMoreThanOneEntry(const std::string& controlPath) {
  ShowErrorBox(kControlTitle,
               "Conversion control file contains more than 1 non-comment entries: " + controlPath +
                   "\n\nAnalysis cannot determine which entry to use." + kTerminated);
}

void ShowNoEntry(const std::string& controlPath, const std::string& targetLanguage) {
  std::string text = "Conversion control file must contain 1 non-comment entry: " + controlPath +
                     "\n\nOne entry is required to determine correct options for code page "
                     "conversion.";
  // The target language is named only when it is known.
  if (!targetLanguage.empty()) text += "\n\nTarget language is: " + targetLanguage;
  ShowErrorBox(kControlTitle, text + kTerminated);
}

void ShowStepFailure(const std::string& from, const std::string& to, int rc) {
  // The code follows the termination notice. For a step from "VOR-037" to "VOR-437" that fails
  // with code 3, the text ends "Processing is terminated. RC=3".
  ShowErrorBox(kStepTitle, "ICONV conversion could not be performed (from " + from + " to " + to +
                               ")." + kTerminated + " RC=" + std::to_string(rc));
}

void ShowCopyFailure(const std::string& inputPath) {
  ShowErrorBox(kStepTitle, "File cannot be copied: " + inputPath + kTerminated);
}

}  // namespace zev::exits::conversion
