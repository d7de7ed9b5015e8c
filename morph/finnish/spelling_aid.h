// Proposals for an unknown word: its one-error neighbours (a run of three
// equal letters shortened, a letter added, a letter removed, a neighbouring
// key or a swapped pair replaced) that the analyser accepts, the ones with
// the lowest compound penalty first.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analyser.h"

namespace zev::suomi {

inline constexpr std::size_t kMaxProposals = 6;
inline constexpr std::size_t kProposalBufferSize = 1024;

// The proposals in order; `verifies` decides whether the word itself is
// known, in which case it is the only proposal.
std::vector<std::string> SpellingAid(Analyser& analyser, std::string_view word,
                                     const std::function<bool(std::string_view)>& verifies);

}  // namespace zev::suomi
