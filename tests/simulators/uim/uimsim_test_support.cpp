/*
 * Runs the simulator over a source held in memory or in a file and returns the screen image and
 * the row-count trace as strings. It also parses a screen image back into panels and rows. Render
 * copies its text into a temporary file, so both Render and RenderFile go through RenderStream.
 * RenderStream simulates into temporary files and reads them back. ParseImage walks the image line
 * by line from each "*@S" marker, checking frame lines, row prefixes, row ends, widths and counts.
 * Errors go to an optional list, and FramedPanels turns each of them into a test failure.
 */
#include "uimsim_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "test_support.h"
#include "zev/platform/file_ops.h"
#include "zev/uimsim/file_unit_reader.h"

namespace zev::uimsim::test {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Rewinds first, because the simulator leaves the stream at its end. Then it appends 64 KiB blocks
// until fread returns 0.
std::string ReadAll(std::FILE* f) {
  std::string out;
  std::rewind(f);
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  return out;
}

// The trace file is always created but written only when check is set, so the trace is otherwise
// empty. The message source is handed over only when a directory was named.
Rendered RenderStream(std::FILE* in, const RenderOptions& options) {
  Rendered out;
  File image(std::tmpfile());
  File trace(std::tmpfile());
  FileUnitReader reader(in, {options.folderMode});
  MessageSource messages(options.messageDirectory);
  SimulationOptions simulation;
  simulation.messages = options.messageDirectory.empty() ? nullptr : &messages;
  simulation.trace = options.check ? trace.get() : nullptr;
  out.result = SimulateFile(reader, image.get(), simulation);
  out.image = ReadAll(image.get());
  out.trace = ReadAll(trace.get());
  return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Removes "<COLOR...>" and "</COLOR>" and reports the mark of the first tag.
std::string WithoutTags(std::string_view text, char* mark) {
  std::string out;
  *mark = 'N';
  // Each opening colour tag overwrites mark, so with several tags the last one decides. 'N' stays
  // when there is none, and an unlisted colour gives '?'.
  for (std::size_t at = 0; at < text.size();) {
    if (StartsWith(text.substr(at), "</COLOR>")) {
      at += 8;
    } else if (StartsWith(text.substr(at), "<COLOR=")) {
      std::size_t close = text.find('>', at);
      std::string_view tag = text.substr(at, close - at + 1);
      *mark = tag == "<COLOR=12,15>"   ? 'E'
              : tag == "<COLOR=10,15>" ? 'O'
              : tag == "<COLOR=9,15>"  ? 'A'
                                       : '?';
      at = close + 1;
    } else {
      out.push_back(text[at++]);
    }
  }
  return out;
}

}  // namespace

// Copies the text into a temporary file so an in-memory source takes the same stream path as a
// file.
Rendered Render(std::string_view source, const RenderOptions& options) {
  File in(std::tmpfile());
  std::fwrite(source.data(), 1, source.size(), in.get());
  std::rewind(in.get());
  return RenderStream(in.get(), options);
}

// A file that cannot be opened gives an empty image and trace with complete set to false, and no
// simulation runs.
Rendered RenderFile(const std::string& path, const RenderOptions& options) {
  File in(std::fopen(path.c_str(), "rb"));
  if (!in) {
    Rendered none;
    none.result.complete = false;
    return none;
  }
  return RenderStream(in.get(), options);
}

// The image is cut at each '\n', and a final '\n' adds no empty line: "a\nb\n" gives "a" and "b",
// while "a\n\n" gives "a" and "".
std::vector<Panel> ParseImage(const std::string& image, std::vector<std::string>* errors) {
  std::vector<Panel> panels;
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < image.size();) {
    std::size_t feed = image.find('\n', at);
    if (feed == std::string::npos) feed = image.size();
    lines.push_back(image.substr(at, feed - at));
    at = feed + 1;
  }
  auto fail = [&](const std::string& panel, const std::string& what) {
    if (errors != nullptr) errors->push_back(panel + ": " + what);
  };
  std::size_t i = 0;
  while (i < lines.size()) {
    if (!StartsWith(lines[i], "*@S")) {
      ++i;
      continue;
    }
    Panel panel;
    panel.marker = lines[i];
    int number = 0, print = 0;
    // The fields after the first colon are name, number, width, depth and print; number and print
    // are read but not kept. With no colon, find gives npos, npos + 1 is 0, and the whole line is
    // parsed.
    std::istringstream marker(lines[i].substr(lines[i].find(':') + 1));
    marker >> panel.name >> number >> panel.width >> panel.depth >> print;
    const int w = panel.width;
    // The expected frame top is seven blanks and the ruler, then seven blanks and w stars, then
    // six blanks, a star, w blanks and a star.
    const std::string ruler = "       " + simulators::Ruler(w);
    const std::string stars = "       " + std::string(static_cast<std::size_t>(w), '*');
    const std::string frame = "      *" + std::string(static_cast<std::size_t>(w), ' ') + "*";
    ++i;
    // The main part must have a frame top. A second part is optional, and its missing top just
    // ends the panel's rows.
    for (int part = 0; part < 2; ++part) {
      if (i + 2 >= lines.size() || lines[i] != ruler || lines[i + 1] != stars ||
          lines[i + 2] != frame) {
        if (part == 0) fail(panel.name, "frame top missing");
        break;
      }
      i += 3;
      std::vector<Row>& rows = part == 0 ? panel.main : panel.second;
      // Rows run until an empty line, a line starting with '*', or the side-frame line.
      while (i < lines.size() && !lines[i].empty() && lines[i][0] != '*' &&
             lines[i].compare(0, 7, "      *") != 0) {
        const std::string& l = lines[i];
        Row row;
        int prefix = 0;
        // prefix counts everything %d consumed, leading blanks included. The row number must fill
        // at least four columns and be followed by " * ": for "   1 * text", prefix is 4 and the
        // text starts at 7.
        if (std::sscanf(l.c_str(), "%d%n", &row.number, &prefix) != 1 || prefix < 4 ||
            l.compare(static_cast<std::size_t>(prefix), 3, " * ") != 0) {
          fail(panel.name, "bad row prefix: " + l);
          break;
        }
        const std::size_t textStart = static_cast<std::size_t>(prefix) + 3;
        // The row ends in " *%4d %5d" or " *%4d" and six blanks (wider
        // numbers widen the row, as printf does).
        std::size_t end = l.rfind("</COLOR>");
        std::string tail = end == std::string::npos ? std::string() : l.substr(end + 8);
        int count = 0, line = 0, used = 0;
        if (tail.size() < 12 || tail.compare(0, 2, " *") != 0 ||
            std::sscanf(tail.c_str() + 2, "%d%n", &count, &used) != 1 ||
            !(tail.substr(2 + static_cast<std::size_t>(used)) == "      " ||
              std::sscanf(tail.c_str() + 2 + used, " %d", &line) == 1)) {
          fail(panel.name, "bad row end: " + l);
          break;
        }
        row.text = WithoutTags(l.substr(textStart, end - textStart), &row.mark);
        row.count = count;
        row.line = line;
        // Counts must run 1, 2, 3 within each part.
        if (row.count != static_cast<int>(rows.size()) + 1)
          fail(panel.name, "row count out of step: " + l);
        if (row.mark == '?') fail(panel.name, "unknown colour tag: " + l);
        // A row shorter than the width is always an error. A wider row is allowed only when its
        // last colour mark is 'E'.
        if (static_cast<int>(row.text.size()) < w ||
            (static_cast<int>(row.text.size()) > w && row.mark != 'E'))
          fail(panel.name, "row not of the screen width: " + l);
        if (StartsWith(row.text, "*@")) fail(panel.name, "marker line written as a row");
        rows.push_back(std::move(row));
        ++i;
      }
      if (part == 0) {
        if (i + 1 >= lines.size() || lines[i] != frame || lines[i + 1] != stars) {
          fail(panel.name, "frame bottom missing");
          break;
        }
        i += 2;  // the stars line ends the main part without its own newline
      }
    }
    // A panel ends with an empty line and "*@EPANEL". When the trailer is missing, the panel is
    // still kept and scanning goes on from the current line.
    if (i + 1 < lines.size() && lines[i].empty() && lines[i + 1] == "*@EPANEL")
      i += 2;
    else
      fail(panel.name, "trailer missing");
    panels.push_back(std::move(panel));
  }
  return panels;
}

std::vector<Panel> FramedPanels(const std::string& image) {
  std::vector<std::string> errors;
  std::vector<Panel> panels = ParseImage(image, &errors);
  for (const std::string& e : errors) ADD_FAILURE() << e;
  return panels;
}

// Removes trailing blanks only; tabs and other characters stay.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<std::string> Texts(const std::vector<Row>& rows) {
  std::vector<std::string> out;
  for (const Row& r : rows) out.push_back(Trimmed(r.text));
  return out;
}

// The root comes from the ZEV_TEST_DATA_DIR macro given at compile time.
std::string DataPath(const std::string& name) {
  return std::string(ZEV_TEST_DATA_DIR) + "/uimsim/" + name;
}

std::string SharedCorpus(const std::string& name) {
  return std::string(ZEV_SHARED_DIR) + "/corpus/uim/" + name;
}

// Tests that use the shared corpus can check this first and skip when the directory is absent.
bool SharedCorpusAvailable() {
  return platform::DirectoryExists(std::string(ZEV_SHARED_DIR) + "/corpus/uim");
}

}  // namespace zev::uimsim::test
