// Helpers for the DDS exit's tests: the passes over texts, the host's part
// between them, golden files, and DDS statements joined over their
// continuation lines for comparing sources.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zev::test {

// One line of a DDS source: columns 1-44 as given (padded when keywords
// follow), then the keyword area from column 45, and a line end.
std::string Line(const std::string& head, const std::string& keywords = "");

std::string DdsDataPath(const std::string& name);
std::string DdsData(const std::string& name);

// Compares `actual` with the golden file, or writes it when ZEV_UPDATE_GOLDEN=1.
void ExpectGolden(const std::string& actual, const std::string& name);

// The preparation over a text; the tagged source.
std::string PrepareText(const std::string& source);

// What the host's segmented target holds after the exit's clean-up: the
// tagged source without blank-field tags and blank protection.
std::string CleanedTarget(const std::string& tagged);

// Every translatable segment's text through `translate`.
std::string TranslateTexts(const std::string& segmented,
                           const std::function<std::string(const std::string&)>& translate);

// The export of a segmented target: text ends marked, segment markup removed
// as the host does, statements rebuilt.
std::string ExportText(const std::string& segmentedTarget);

// A source's statements: continuation lines joined ("+" skips the leading
// blanks of the next line's keyword area, "-" keeps them), trailing blanks
// removed, comment lines as they are. Written apart from the exit's reader.
std::vector<std::string> Statements(const std::string& source);

std::string Upper(std::string text);

}  // namespace zev::test
