// The tags of a UIM panel group that the unit reader knows, and the tag word
// of a unit, which the renderers dispatch on.
#pragma once

#include <string>
#include <string_view>

namespace zev::uimsim {

// Whether `name` (any letter case) is one of the UIM tags that start a unit.
bool IsUimTag(std::string_view name);

// The longest tag name the unit reader looks at behind a colon.
inline constexpr std::size_t kMaxTagName = 14;

// The name behind the colon at `colon`: up to 14 characters, cut at the first
// blank, period, newline, tab or carriage return.
std::string_view TagNameAt(std::string_view line, std::size_t colon);

// The upper-cased tag word of a tag unit (":datai var=x." gives "DATAI");
// empty when the unit is not a tag.
std::string TagWord(std::string_view unit);

// Units that open a panel or help module, and the end tags of panels.
bool IsPanelStartWord(std::string_view word);  // PANEL, HELP, PRTPNL, PRTHEAD
bool IsPanelEndWord(std::string_view word);    // EPANEL, EHELP, EPRTPNL, EPRTHEAD

// An imbed request: ".im " or ".IM " at the start of the unit.
bool IsImbed(std::string_view unit);

// Phrase tags stay inside a text: :CIT, :HP, :LINK, :PK, :PV, :REV, :RT and
// their end tags. True when such a tag starts at `at` (a colon).
bool IsPhraseTagAt(std::string_view text, std::size_t at);

}  // namespace zev::uimsim
