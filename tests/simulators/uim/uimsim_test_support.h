// Helpers of the UIM simulator tests: render a source text to a screen
// image, read the image back as panels and rows, and check the frame rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zev/uimsim/simulate.h"

namespace zev::uimsim::test {

struct RenderOptions {
  bool folderMode = false;
  std::string messageDirectory;  // empty: no message sources
  bool check = false;            // collect the row-count check
};

inline RenderOptions Checked() {
  RenderOptions options;
  options.check = true;
  return options;
}
inline RenderOptions InFolder() {
  RenderOptions options;
  options.folderMode = true;
  return options;
}

struct Rendered {
  std::string image;
  std::string trace;  // the row-count check lines
  SimulationResult result;
};

Rendered Render(std::string_view source, const RenderOptions& options = {});
Rendered RenderFile(const std::string& path, const RenderOptions& options = {});

struct Row {
  int number = 0;
  char mark = 'N';
  std::string text;  // without colour tags, padded to the width
  int count = 0;
  int line = 0;  // 0 when the right-hand number is blank
};

struct Panel {
  std::string marker;
  std::string name;
  int width = 0;
  int depth = 0;
  std::vector<Row> main;
  std::vector<Row> second;
};

// Reads a screen image back. Frame errors go to `errors` (when given): a
// panel whose frame lines, row prefixes, widths, counts or trailer are not
// as the screen image format has them.
std::vector<Panel> ParseImage(const std::string& image, std::vector<std::string>* errors = nullptr);

// The panels of a screen image; each frame error fails the running test.
std::vector<Panel> FramedPanels(const std::string& image);

// The row texts of a part, trailing blanks removed, for short expectations.
std::vector<std::string> Texts(const std::vector<Row>& rows);

std::string Trimmed(std::string text);

std::string DataPath(const std::string& name);
std::string SharedCorpus(const std::string& name);
bool SharedCorpusAvailable();

}  // namespace zev::uimsim::test
