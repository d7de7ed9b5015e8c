/*
 * Turns a host language name into a language tag for the exchange files. A listed name, compared
 * without regard to case, gives its tag, and an empty name gives "und". Any other name gives a
 * private-use "x-" tag built from its letters and digits.
 */
#include "zev/workbench/language_codes.h"

#include <cctype>
#include <cstring>

#include "zev/platform/text_case.h"

namespace zev::workbench {
namespace {

struct Language {
  const char* name;
  const char* code;
};

// Names are unique but codes are not: both German entries give de-DE, so a code cannot lead back
// to one name.
constexpr Language kLanguages[] = {
    {"Arabic", "ar"},
    {"Catalan", "ca-ES"},
    {"Chinese(simpl.)", "zh-CN"},
    {"Chinese(trad.)", "zh-TW"},
    {"Czech", "cs-CZ"},
    {"Danish", "da-DK"},
    {"Dutch(Belgian)", "nl-BE"},
    {"Dutch(national)", "nl-NL"},
    {"English(Australian)", "en-AU"},
    {"English(Canadian)", "en-CA"},
    {"English(U.K.)", "en-GB"},
    {"English(U.S.)", "en-US"},
    {"Finnish", "fi-FI"},
    {"French(Canadian)", "fr-CA"},
    {"French(national)", "fr-FR"},
    {"French(Swiss)", "fr-CH"},
    {"German(national)", "de-DE"},
    {"German(reform)", "de-DE"},
    {"German(Swiss)", "de-CH"},
    {"Greek", "el-GR"},
    {"Hebrew", "he-IL"},
    {"Hungarian", "hu-HU"},
    {"Icelandic", "is-IS"},
    {"Italian", "it-IT"},
    {"Japanese", "ja-JP"},
    {"Korean", "ko-KR"},
    {"Norwegian(bokmal)", "nb-NO"},
    {"Norwegian(nynorsk)", "nn-NO"},
    {"Polish", "pl-PL"},
    {"Portuguese(Brasil)", "pt-BR"},
    {"Portuguese(national)", "pt-PT"},
    {"Russian", "ru-RU"},
    {"Spanish", "es-ES"},
    {"Swedish", "sv-SE"},
    {"Thai", "th-TH"},
    {"Turkish", "tr-TR"},
};

}  // namespace

std::string LanguageCode(const std::string& hostLanguage) {
  if (hostLanguage.empty()) return "und";
  for (const Language& l : kLanguages)
    if (platform::EqualsNoCase(l.name, hostLanguage)) return l.code;
  std::string code = "x-";
  // Only letters and digits are kept, lowercased, and the loop stops once eight of them follow
  // "x-": "Klingon Old" gives "x-klingono".
  for (char c : hostLanguage) {
    if (code.size() >= 10) break;  // private-use subtags hold at most 8 characters
    if (std::isalnum(static_cast<unsigned char>(c)))
      code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // A name with no letter or digit, such as "---", leaves just "x-" and so gets "und".
  return code.size() > 2 ? code : "und";
}

}  // namespace zev::workbench
