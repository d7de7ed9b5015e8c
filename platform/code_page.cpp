#include "zev/platform/code_page.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace zev::platform {
namespace {

struct LeadRange {
  unsigned char first;
  unsigned char last;
};

struct DoubleBytePage {
  int codePage;
  LeadRange ranges[2];
};

// Lead-byte ranges of the double-byte pages the suite meets. The IBM PC data
// pages follow the Windows page of their language, except 1381, whose leads
// start at 0x8C. 20932 and 51932 are EUC-JP, 51949 EUC-KR.
constexpr DoubleBytePage kDoubleBytePages[] = {
    {932, {{0x81, 0x9F}, {0xE0, 0xFC}}},
    {942, {{0x81, 0x9F}, {0xE0, 0xFC}}},
    {943, {{0x81, 0x9F}, {0xE0, 0xFC}}},
    {936, {{0x81, 0xFE}, {0, 0}}},
    {946, {{0x81, 0xFE}, {0, 0}}},
    {1386, {{0x81, 0xFE}, {0, 0}}},
    {1381, {{0x8C, 0xFE}, {0, 0}}},
    {949, {{0x81, 0xFE}, {0, 0}}},
    {934, {{0x81, 0xFE}, {0, 0}}},
    {944, {{0x81, 0xFE}, {0, 0}}},
    {950, {{0x81, 0xFE}, {0, 0}}},
    {938, {{0x81, 0xFC}, {0, 0}}},
    {948, {{0x81, 0xFC}, {0, 0}}},
    // EUC pages: 0x8F of a three-byte JIS X 0212 character is no lead byte,
    // so that its two following bytes still pair as one character.
    {20932, {{0x8E, 0x8E}, {0xA1, 0xFE}}},
    {51932, {{0x8E, 0x8E}, {0xA1, 0xFE}}},
    {51949, {{0xA1, 0xFE}, {0, 0}}},
};

int FromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return fallback;
  char* end = nullptr;
  long parsed = std::strtol(value, &end, 10);
  if (*end != '\0' || parsed <= 0 || parsed > 65535) return fallback;
  return static_cast<int>(parsed);
}

std::atomic<int> gAnsi{0};
std::atomic<int> gOem{0};
std::atomic<int> gKeyboard{0};

// The environment is read once: the lead-byte test runs for every byte of a
// file and must not look it up each time.
int EnvironmentAnsi() {
  static const int cp = FromEnvironment("ZEV_ANSI_CP", kDefaultAnsiCodePage);
  return cp;
}
int EnvironmentOem() {
  static const int cp = FromEnvironment("ZEV_OEM_CP", kDefaultOemCodePage);
  return cp;
}
int EnvironmentKeyboard() {
  static const int cp = FromEnvironment("ZEV_KBD_CP", 0);
  return cp;
}

// The lead-byte table of the ANSI page in use. Tables are made once per page
// and kept for the life of the process, so a reference handed out stays valid.
struct AnsiTable {
  int codePage;
  LeadByteTable table;
};
std::atomic<const AnsiTable*> gAnsiTable{nullptr};
std::mutex gTablesMutex;

const AnsiTable* TableFor(int codePage) {
  static std::vector<std::unique_ptr<AnsiTable>> tables;
  std::lock_guard<std::mutex> lock(gTablesMutex);
  for (const auto& t : tables)
    if (t->codePage == codePage) return t.get();
  tables.push_back(std::make_unique<AnsiTable>(AnsiTable{codePage, LeadBytesOf(codePage)}));
  return tables.back().get();
}

}  // namespace

int AnsiCodePage() {
  int cp = gAnsi.load(std::memory_order_relaxed);
  return cp != 0 ? cp : EnvironmentAnsi();
}

int OemCodePage() {
  int cp = gOem.load(std::memory_order_relaxed);
  return cp != 0 ? cp : EnvironmentOem();
}

int KeyboardCodePage() {
  int cp = gKeyboard.load(std::memory_order_relaxed);
  if (cp == 0) cp = EnvironmentKeyboard();
  return cp != 0 ? cp : OemCodePage();
}

void SetAnsiCodePage(int codePage) {
  gAnsi.store(codePage);
}
void SetOemCodePage(int codePage) {
  gOem.store(codePage);
}
void SetKeyboardCodePage(int codePage) {
  gKeyboard.store(codePage);
}

LeadByteTable LeadBytesOf(int codePage) {
  LeadByteTable table;
  for (const DoubleBytePage& page : kDoubleBytePages) {
    if (page.codePage != codePage) continue;
    for (const LeadRange& range : page.ranges) {
      if (range.first == 0) continue;
      for (int b = range.first; b <= range.last; ++b)
        table.lead[static_cast<std::size_t>(b)] = true;
      table.anyLead = true;
    }
  }
  return table;
}

bool IsDoubleByteCodePage(int codePage) {
  for (const DoubleBytePage& page : kDoubleBytePages)
    if (page.codePage == codePage) return true;
  return false;
}

const LeadByteTable& AnsiLeadBytes() {
  int cp = AnsiCodePage();
  const AnsiTable* table = gAnsiTable.load(std::memory_order_acquire);
  if (table == nullptr || table->codePage != cp) {
    table = TableFor(cp);
    gAnsiTable.store(table, std::memory_order_release);
  }
  return table->table;
}

bool IsLeadByte(unsigned char byte) {
  return AnsiLeadBytes()(byte);
}

bool IsLeadByteInCodePage(int codePage, unsigned char byte) {
  return LeadBytesOf(codePage)(byte);
}

int CharLength(const char* text, std::size_t pos, std::size_t length) {
  if (pos + 1 < length && IsLeadByte(static_cast<unsigned char>(text[pos]))) return 2;
  return 1;
}

}  // namespace zev::platform
