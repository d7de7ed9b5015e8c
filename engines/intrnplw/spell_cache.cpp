/*
 * Memoizes a wrapped speller's three questions per word through one shared helper. The helper adds
 * the processor time of each uncached call to a running total, so answers served from a map add no
 * time.
 */
#include "spell_cache.h"

#include "cpu_time.h"

namespace zev::intrnplw {
namespace {

// Caches stay bounded on documents of any size.
constexpr std::size_t kMaxEntries = 200000;

template <typename Map, typename Make>
auto Remember(Map& map, const std::string& key, std::chrono::nanoseconds* time, Make make) {
  // A hit returns the stored answer without calling the inner speller or reading the clock.
  if (auto it = map.find(key); it != map.end()) return it->second;
  auto start = ThreadCpuTime();
  auto value = make();
  *time += ThreadCpuTime() - start;
  // At the bound the whole map is dropped rather than one entry evicted: a map holding 200000
  // words is cleared, and then holds just the new word.
  if (map.size() >= kMaxEntries) map.clear();
  map.emplace(key, value);
  return value;
}

}  // namespace

bool SpellCache::Knows(const std::string& word) {
  return Remember(known_, word, &time_, [&] { return inner_.Knows(word); });
}

std::vector<std::string> SpellCache::Suggest(const std::string& word) {
  return Remember(suggestions_, word, &time_, [&] { return inner_.Suggest(word); });
}

std::vector<std::string> SpellCache::Stems(const std::string& word) {
  return Remember(stems_, word, &time_, [&] { return inner_.Stems(word); });
}

}  // namespace zev::intrnplw
