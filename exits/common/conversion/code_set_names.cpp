#include "zev/exits/code_set_names.h"

#include "zev/platform/text_case.h"

#include <cctype>
#include <cstdio>

namespace zev::exits {
namespace {

// Numbers whose glibc name is not "IBMnnn". docs/conversion.md says why each
// was chosen where glibc lacks the code set itself.
struct NamedCodePage {
  unsigned number;
  const char* iconvName;
  std::span<const ExtraCharacter> extras = {};
};

// The yuan sign of the simplified Chinese PC code set, which glibc's GB2312
// lacks; the byte passes of the conversion rely on it too.
constexpr ExtraCharacter k1381Extras[] = {{U'\u00A5', 0x82}};
constexpr NamedCodePage kNamedCodePages[] = {
    {819, "ISO-8859-1"}, {942, "IBM943"},  {950, "BIG5"},
    {954, "EUC-JP"},     {964, "EUC-TW"},  {970, "EUC-KR"},
    {1208, "UTF-8"},     {1250, "CP1250"}, {1251, "CP1251"},
    {1252, "CP1252"},    {1253, "CP1253"}, {1254, "CP1254"},
    {1255, "CP1255"},    {1256, "CP1256"}, {1257, "CP1257"},
    {1258, "CP1258"},    {1363, "CP949"},  {1381, "GB2312", k1381Extras},
    {1383, "EUC-CN"},    {1386, "GBK"},    {5488, "GB18030"},
};

constexpr std::string_view kPrefix = "VOR-";

}  // namespace

bool SameCodeSetName(std::string_view a, std::string_view b) {
  return platform::EqualsNoCase(a, b);
}

IconvCodeSet ResolveCodeSet(std::string_view name) {
  IconvCodeSet asWritten{std::string(name), {}};
  if (name.size() <= kPrefix.size() || !SameCodeSetName(name.substr(0, kPrefix.size()), kPrefix))
    return asWritten;
  unsigned number = 0;
  for (char c : name.substr(kPrefix.size())) {
    if (c < '0' || c > '9' || number > 99999) return asWritten;
    number = number * 10 + static_cast<unsigned>(c - '0');
  }
  for (const NamedCodePage& page : kNamedCodePages)
    if (page.number == number) return {page.iconvName, page.extras};
  // glibc names these pages with at least three digits: "IBM037", "IBM1047".
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "IBM%03u", number);
  return {buffer, {}};
}

}  // namespace zev::exits
