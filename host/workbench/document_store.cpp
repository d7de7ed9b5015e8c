#include "zev/workbench/document_store.h"

#include <fstream>
#include <iterator>

#include "zev/platform/directory.h"
#include "zev/platform/file_ops.h"

namespace zev::workbench {

DocumentFiles FilesOf(const std::string& folderPath, const std::string& name) {
  DocumentFiles f;
  f.source = folderPath + "/SOURCE/" + name;
  f.segmentedSource = folderPath + "/SSOURCE/" + name;
  f.segmentedTarget = folderPath + "/STARGET/" + name;
  f.target = folderPath + "/TARGET/" + name;
  f.sourceExport = folderPath + "/SOURCE.EXP/" + name;
  f.properties = folderPath + "/PROPERTY/" + name + ".prop";
  f.translated = folderPath + "/PROPERTY/" + name + ".translated";
  return f;
}

bool DocumentExists(const std::string& folderPath, const std::string& name) {
  return platform::FileExists(FilesOf(folderPath, name).segmentedSource);
}

std::vector<std::string> ListDocuments(const std::string& folderPath) {
  std::vector<std::string> names;
  for (const platform::DirEntry& e : platform::ListDirectory(folderPath + "/SSOURCE"))
    if (!e.isDirectory && e.name[0] != '.') names.push_back(e.name);
  return names;
}

std::string FormatNumberSet(const std::set<std::uint32_t>& numbers) {
  std::string out;
  for (auto it = numbers.begin(); it != numbers.end();) {
    std::uint32_t first = *it, last = first;
    for (++it; it != numbers.end() && *it == last + 1; ++it) last = *it;
    if (!out.empty()) out += ',';
    out += std::to_string(first);
    if (last != first) out += "-" + std::to_string(last);
  }
  return out;
}

bool ParseNumberSet(const std::string& text, std::set<std::uint32_t>* numbers) {
  std::size_t pos = 0;
  auto number = [&](std::uint32_t* n) {
    std::size_t begin = pos;
    std::uint64_t v = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && v <= 0xFFFFFFFFu)
      v = v * 10 + static_cast<std::uint64_t>(text[pos++] - '0');
    *n = static_cast<std::uint32_t>(v);
    return pos > begin && v > 0 && v <= 0xFFFFFFFFu;
  };
  std::set<std::uint32_t> result;
  while (pos < text.size() && text[pos] != '\n') {
    std::uint32_t first = 0, last = 0;
    if (!number(&first)) return false;
    last = first;
    if (pos < text.size() && text[pos] == '-') {
      ++pos;
      if (!number(&last) || last < first || last - first > 1000000) return false;
    }
    for (std::uint32_t n = first; n <= last && n != 0; ++n) result.insert(n);
    if (pos < text.size() && text[pos] == ',') ++pos;
  }
  *numbers = std::move(result);
  return true;
}

std::set<std::uint32_t> ReadTranslatedSegments(const DocumentFiles& files) {
  std::ifstream in(files.translated, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::set<std::uint32_t> numbers;
  ParseNumberSet(text, &numbers);
  return numbers;
}

}  // namespace zev::workbench
