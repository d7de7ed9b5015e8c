// A technical document of our own for the engine's benchmark: a manual of
// an imagined network product, put together from sentence patterns and a
// vocabulary of its domain, with headings, list items, inline tags and the
// mistakes writers make (about one sentence in eight). The same seed gives
// the same document.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zev::bench {

// Engine input lines (one segment each) of about `words` words.
std::vector<std::string> TechnicalDocument(std::size_t words, std::uint32_t seed = 1);

}  // namespace zev::bench
