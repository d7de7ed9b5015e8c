// Streams in memory for the fuzz targets: a target runs thousands of times
// a second, and files on disk would cost most of that time.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zev::fuzz {

// A stream that reads `content`, which must outlive it.
inline std::FILE* MemoryInput(const std::string& content) {
  std::FILE* f = content.empty()
                     ? std::tmpfile()
                     : fmemopen(const_cast<char*>(content.data()), content.size(), "rb");
  if (f == nullptr) std::abort();
  return f;
}

// A stream written into memory; Take() closes it and hands over the bytes.
struct MemorySink {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* file = open_memstream(&data, &size);
  MemorySink() {
    if (file == nullptr) std::abort();
  }
  std::string Take() {
    std::fclose(file);
    std::string content(data, size);
    std::free(data);
    return content;
  }
};

}  // namespace zev::fuzz
