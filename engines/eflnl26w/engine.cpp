/*
 * Keeps code pages per engine and engines per handle. CodePageFor builds a CodePage on first use,
 * from a table the caller gave or from a built-in one, and caches the last one found.
 * SetCodePageTable drops both the built entry and that cache. Each handle is a slot index plus one
 * in a vector shared by the whole process.
 */
#include "engine.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace zev::eflnl26w {

Engine::Engine() {
  // Dictionaries may be found without any host: the engine's own path.
  if (const char* path = std::getenv("EFLNL26W_PATH")) searchPath_ = path;
}

bool Engine::KnowsCodePage(int codePage) {
  static constexpr int kKnown[] = {437,  819,  850,  852,  855,  858,  860,  861,
                                   862,  863,  865,  866,  869,  874,  1250, 1251,
                                   1252, 1253, 1254, 1255, 1256, 1257, 1258};
  return std::find(std::begin(kKnown), std::end(kKnown), codePage) != std::end(kKnown);
}

void Engine::SetCodePageTable(int codePage, const std::array<std::uint16_t, 256>& table) {
  givenTables_[codePage] = table;
  // Erasing destroys the built entry, so the one-entry cache must be cleared too or it would point
  // at freed memory. The next lookup rebuilds the page from the given table.
  codePages_.erase(codePage);
  lastCodePage_ = -1;
  lastCodePageEntry_ = nullptr;
}

const CodePage* Engine::CodePageFor(int codePage) {
  if (codePage == lastCodePage_) return lastCodePageEntry_;
  auto found = codePages_.find(codePage);
  if (found == codePages_.end()) {
    std::unique_ptr<CodePage> entry;
    auto given = givenTables_.find(codePage);
    // A given table takes precedence over a built-in page with the same number.
    if (given != givenTables_.end()) {
      entry = std::make_unique<CodePage>(platform::CodePageTable::FromUcs2(given->second));
    } else if (KnowsCodePage(codePage)) {
      if (const platform::CodePageTable* table = platform::CodePageTable::ForCodePage(codePage))
        entry = std::make_unique<CodePage>(*table);
    }
    // A page that cannot be built is not remembered, so each later lookup tries again.
    if (!entry) return nullptr;
    found = codePages_.emplace(codePage, std::move(entry)).first;
  }
  lastCodePage_ = codePage;
  lastCodePageEntry_ = found->second.get();
  return lastCodePageEntry_;
}

namespace {
std::vector<std::unique_ptr<Engine>>& Engines() {
  static std::vector<std::unique_ptr<Engine>> engines;
  return engines;
}
}  // namespace

std::uint16_t StartEngine() {
  auto& engines = Engines();
  for (std::size_t i = 0; i < engines.size(); ++i) {
    // Freed slots are reused first, so an ended engine's handle can come back for a new engine.
    if (!engines[i]) {
      engines[i] = std::make_unique<Engine>();
      return static_cast<std::uint16_t>(i + 1);
    }
  }
  // At most 0xFFFE engines can exist, so a handle is never 0 or 0xFFFF. A return of 0 means no
  // engine could start.
  if (engines.size() >= 0xFFFE) return 0;
  engines.push_back(std::make_unique<Engine>());
  return static_cast<std::uint16_t>(engines.size());
}

void EndEngine(std::uint16_t handle) {
  auto& engines = Engines();
  if (handle != 0 && handle <= engines.size()) engines[handle - 1].reset();
}

Engine* EngineFor(std::uint16_t handle) {
  auto& engines = Engines();
  return handle != 0 && handle <= engines.size() ? engines[handle - 1].get() : nullptr;
}

}  // namespace zev::eflnl26w
