// The bytes a scan over a line stops at, found fast: a few single bytes
// sixteen at a time (compared all at once where the processor can), a larger
// set (lead bytes of a double-byte code page) through a table.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zev::exits {

class ByteStops {
 public:
  void Add(unsigned char byte) {
    table_[byte] = true;
    Seal();
  }
  void Remove(unsigned char byte) {
    table_[byte] = false;
    Seal();
  }
  bool operator[](unsigned char byte) const { return table_[byte]; }

  // The first stop at or after `pos` in `text`; text.size() when none.
  std::size_t Next(std::string_view text, std::size_t pos) const {
    const std::size_t size = text.size();
    const char* data = text.data();
#if defined(__SSE2__)
    if (count_ != 0 && count_ <= kFew && pos < size && size >= 16) {
      for (; size - pos >= 16; pos += 16)
        if (unsigned hits = Hits(data + pos))
          return pos + static_cast<unsigned>(__builtin_ctz(hits));
      if (pos == size) return size;
      // The last bytes: the final sixteen of the text, less those before pos.
      unsigned hits = Hits(data + size - 16) >> (16 - (size - pos));
      return hits != 0 ? pos + static_cast<unsigned>(__builtin_ctz(hits)) : size;
    }
#endif
    while (pos < size && !table_[static_cast<unsigned char>(data[pos])]) ++pos;
    return pos;
  }

 private:
  static constexpr std::size_t kFew = 16;

#if defined(__SSE2__)
  // One bit for each of the sixteen bytes at `at` that is a stop.
  unsigned Hits(const char* at) const {
    __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // Four compares at a time, without a loop for the usual few stops.
    auto four = [&](std::size_t first) {
      return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, splats_[first]),
                                       _mm_cmpeq_epi8(chunk, splats_[first + 1])),
                          _mm_or_si128(_mm_cmpeq_epi8(chunk, splats_[first + 2]),
                                       _mm_cmpeq_epi8(chunk, splats_[first + 3])));
    };
    __m128i hits = four(0);
    for (std::size_t first = 4; first < count_; first += 4) hits = _mm_or_si128(hits, four(first));
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
  }
#endif

  void Seal() {
    count_ = 0;
    for (int b = 0; b < 256; ++b) {
      if (!table_[b]) continue;
#if defined(__SSE2__)
      if (count_ < kFew) splats_[count_] = _mm_set1_epi8(static_cast<char>(b));
#endif
      ++count_;
    }
#if defined(__SSE2__)
    // The compares go four at a time: the places left repeat the first stop.
    for (std::size_t i = count_; i < kFew && count_ != 0; ++i) splats_[i] = splats_[0];
#endif
  }

  std::array<bool, 256> table_{};
  std::size_t count_ = 0;  // stops in the table
#if defined(__SSE2__)
  // The first kFew stops, each in every byte of a vector.
  __m128i splats_[kFew] = {};
#endif
};

}  // namespace zev::exits
