/*
 * Knows the two-byte sentence-end characters of certain code pages and keeps the set for the
 * current keyboard code page cached. It also walks text by lead bytes to tell where characters
 * begin. IsDbcsSentenceEnd combines the two: a listed pair must end at the position, and its first
 * byte must start a character.
 */
#include "xpg4_dbcs.h"

#include <mutex>

namespace zev::msgcat {

// Any code page not listed gets an empty set with count 0, for which IsDbcsSentenceEnd always
// answers false.
SentenceEnds SentenceEndsOf(int codePage) {
  switch (codePage) {
    case 932:
    case 942:
    case 943:
    case 938:
    case 948:
      return {{0x8142, 0x8144, 0x8148, 0x8149}, 4};
    case 949:
    case 934:
    case 944:
      return {{0xA1A3, 0xA3AE, 0xA3BF, 0xA3A1}, 4};
    case 1381:
    case 936:
    case 946:
      return {{0xA1A3, 0xA3BF, 0xA3A1}, 3};
    case 950:
      return {{0xA143, 0xA144, 0xA148, 0xA149}, 4};
    default:
      return {};
  }
}

SentenceEnds KeyboardSentenceEnds() {
  // Kept while the library is loaded; looked up again only when the setting
  // changes, so a changed keyboard code page is never answered from a stale set.
  static std::mutex mutex;
  static int cachedPage = -1;
  static SentenceEnds cached;
  int page = platform::KeyboardCodePage();
  // The code page is read before the lock, and the cache is compared and refilled under it.
  std::lock_guard<std::mutex> lock(mutex);
  if (page != cachedPage) {
    cached = SentenceEndsOf(page);
    cachedPage = page;
  }
  return cached;
}

bool IsCharStart(std::string_view text, std::size_t pos, const platform::LeadByteTable& lead) {
  std::size_t at = 0;
  while (at < pos && at < text.size()) at += lead(static_cast<unsigned char>(text[at])) ? 2 : 1;
  return at == pos;
}

bool IsDbcsSentenceEnd(std::string_view text, std::size_t pos, const SentenceEnds& ends,
                       const platform::LeadByteTable& lead) {
  // Position 0 has no byte before it, and position size or beyond has no byte at it.
  if (pos == 0 || ends.count == 0 || pos >= text.size()) return false;
  return ends.Match(static_cast<unsigned char>(text[pos - 1]),
                    static_cast<unsigned char>(text[pos])) &&
         IsCharStart(text, pos - 1, lead);
}

}  // namespace zev::msgcat
