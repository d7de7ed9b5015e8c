// The text of a segment after a proposal: the pure part of PLWUseProposal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zev::plainwise {

// The segment text with `proposal` applied at `position`: kind 1 replaces
// `length` bytes there, kind 2 inserts it, with one blank between it and a
// following character unless either side has one already. Positions and
// lengths past the end of the text are taken as the end. Any other kind
// gives the text unchanged.
std::string ApplyProposal(std::string_view segment, std::size_t position, std::size_t length,
                          std::string_view proposal, std::uint16_t kind);

}  // namespace zev::plainwise
