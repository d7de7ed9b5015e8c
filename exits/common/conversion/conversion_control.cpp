/*
 * Reads the conversion control file and the document languages that select its lines.
 * LookUpLanguages asks the exit API for the languages of the document a path names.
 * ReadConversionControl scans the file once. A line whose first token does not begin with ";" is
 * the single plain entry. A ";" line with at least six tokens is a language line, matched against
 * those languages. A plain entry wins as the target over a matching language line. The source
 * triple keeps its defaults unless a language line names the source language.
 */
#include "conversion_control.h"

#include <cstdio>
#include <vector>

#include "conversion_messages.h"
#include "zev/exits/code_page_conversion.h"
#include "zev/exits/document_path.h"
#include "zev/exits/produced_file.h"
#include "zev/platform/text_case.h"
#include "zev/zev_api.h"

namespace zev::exits::conversion {
namespace {

// Carriage returns separate tokens too: a control file written with CR LF
// line ends reads the same as one with line feeds.
std::vector<std::string> Tokens(const char* line) {
  std::vector<std::string> tokens;
  std::string_view rest = line;
  constexpr std::string_view kSeparators = " \t\r\n";
  for (;;) {
    // Skips leading separators. A blank line, or an empty one, gives no tokens, while "  a\tb\r\n"
    // gives "a" and "b".
    std::size_t begin = rest.find_first_not_of(kSeparators);
    if (begin == std::string_view::npos) break;
    std::size_t end = rest.find_first_of(kSeparators, begin);
    tokens.emplace_back(rest.substr(begin, end - begin));
    if (end == std::string_view::npos) break;
    // Keeps the separator at the front; the next find_first_not_of skips it.
    rest.remove_prefix(end);
  }
  return tokens;
}

// A host code set beginning "*" turns conversion off.
bool ConvertsWith(const std::string& hostCodeSet) {
  // An empty host code set counts as converting.
  return hostCodeSet.empty() || hostCodeSet[0] != '*';
}

}  // namespace

DocumentLanguages LookUpLanguages(const std::string& path, bool exchange) {
  DocumentLanguages languages;
  DocumentLocation location;
  // A path that does not split into folder and document leaves both languages empty, so every
  // language line is ignored later.
  if (!SplitDocumentPath(path, &location)) return languages;
  char source[ZEV_LANGUAGE_BUFFER] = {};
  char target[ZEV_LANGUAGE_BUFFER] = {};
  ZEVGETSOURCELANG(location.folderPath.c_str(), location.documentName.c_str(), source);
  ZEVGETTARGETLANG(location.folderPath.c_str(), location.documentName.c_str(), target);
  // Terminates the last position in case the API filled the whole buffer without a terminator.
  source[ZEV_LANGUAGE_BUFFER - 1] = target[ZEV_LANGUAGE_BUFFER - 1] = '\0';
  languages.source = source;
  languages.target = target;
  if (exchange) std::swap(languages.source, languages.target);
  // This runs after the exchange, so the prefix rule applies to whichever language ends up as the
  // target: "Other1" becomes "Other".
  if (languages.target.rfind("Other", 0) == 0) languages.target = "Other";
  return languages;
}

}  // namespace zev::exits::conversion

namespace zev::exits {

bool DocumentHasLanguage(const std::string& path, std::string_view language) {
  conversion::DocumentLanguages languages = conversion::LookUpLanguages(path, false);
  // An exact, case-sensitive match against either language, with no exchange.
  return languages.source == language || languages.target == language;
}

}  // namespace zev::exits

namespace zev::exits::conversion {

std::optional<ConversionControl> ReadConversionControl(const std::string& controlPath,
                                                       const DocumentLanguages& languages) {
  StdioFile file(controlPath, "rb");
  if (!file) {
    ShowControlFileNotOpened(controlPath);
    return std::nullopt;
  }
  ConversionControl control;
  std::optional<CodeSetTriple> entry;
  std::optional<CodeSetTriple> targetLanguageLine;
  char line[1024];
  // fgets reads at most 1023 bytes. A longer line arrives in several pieces, and each piece is
  // tokenised as a line of its own.
  while (std::fgets(line, sizeof line, file.get()) != nullptr) {
    std::vector<std::string> tokens = Tokens(line);
    if (tokens.empty()) continue;
    // The first token is never empty, so its first character can be read. A plain entry uses
    // tokens 1 to 3 as host, workbench and file, and ignores lines with fewer than four tokens.
    if (tokens[0][0] != ';') {
      if (tokens.size() < 4) continue;
      // A second plain entry fails the whole read.
      if (entry) {
        ShowMoreThanOneEntry(controlPath);
        return std::nullopt;
      }
      entry = CodeSetTriple{tokens[1], tokens[2], tokens[3]};
      // `convert` holds whatever was written last, in file order, by the plain entry or a target
      // language line. It can therefore come from a language line even when the plain entry
      // supplies the target.
      control.convert = ConvertsWith(tokens[1]);
      continue;
    }
    // Language lines give host, workbench and file in tokens 2 to 4 and the language in token 5.
    // One line may match both the source and the target.
    if (!languages.known() || tokens.size() < 6) continue;
    CodeSetTriple triple{tokens[2], tokens[3], tokens[4]};
    if (platform::EqualsNoCase(tokens[5], languages.target)) {
      // A later matching line replaces an earlier one.
      targetLanguageLine = triple;
      control.convert = ConvertsWith(tokens[2]);
    }
    if (platform::EqualsNoCase(tokens[5], languages.source)) control.source = triple;
  }
  // A read error after the loop shows the same box as a file that could not be opened.
  if (std::ferror(file.get())) {
    ShowControlFileNotOpened(controlPath);
    return std::nullopt;
  }
  if (!entry && !targetLanguageLine) {
    ShowNoEntry(controlPath, languages.target);
    return std::nullopt;
  }
  control.target = entry ? *entry : *targetLanguageLine;
  return control;
}

}  // namespace zev::exits::conversion
