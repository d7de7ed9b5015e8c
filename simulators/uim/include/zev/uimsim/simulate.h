// The UIM panel simulator: renders the panels, print panels and help modules
// of a panel-group source as the Norvax display would show them.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zev/platform/code_page.h"
#include "zev/uimsim/definitions.h"
#include "zev/uimsim/message_source.h"
#include "zev/uimsim/screen_image.h"
#include "zev/uimsim/screen_lines.h"
#include "zev/uimsim/unit_source.h"

namespace zev::uimsim {

class TextReader;

// One rendered panel or help module.
struct SimulatedPanel {
  PanelInfo info;
  std::vector<ScreenLine> lines;
  std::uint32_t endUnit = 0;  // the last unit that belongs to it
};

// The reading side of one source and the renderers over it.
class PanelSimulator {
 public:
  PanelSimulator(UnitSource& source, MessageSource* messages,
                 const platform::LeadByteTable& lead = platform::AnsiLeadBytes());
  ~PanelSimulator();
  PanelSimulator(const PanelSimulator&) = delete;
  PanelSimulator& operator=(const PanelSimulator&) = delete;

  // Reads the definitions from the start of the source; its next unit is
  // then the first panel or help tag.
  void ReadDefinitions();
  const Definitions& definitions() const { return definitions_; }

  // Renders the panel or help module whose tag `tag` was just read from the
  // source. `number` counts the panels and help modules of the file.
  SimulatedPanel Render(std::string_view tag, int number);

 private:
  UnitSource& source_;
  const platform::LeadByteTable& lead_;
  std::unique_ptr<TextReader> texts_;
  Definitions definitions_;
};

struct SimulationOptions {
  // Which panels and help modules to write (all when empty).
  std::function<bool(std::string_view name)> wanted;
  // The row-count check of each display panel goes here when set.
  std::FILE* trace = nullptr;
  MessageSource* messages = nullptr;
  FrameOptions frame;
  // Called after each panel written (progress).
  std::function<void()> panelWritten;
  const platform::LeadByteTable* lead = nullptr;  // the ANSI code page's when null
};

struct SimulationResult {
  bool complete = true;  // false when memory ran out and the rest was not simulated
  bool written = true;   // false when the screen image could not be written
  int panels = 0;        // panels and help modules met
  int simulated = 0;     // of them written
};

// Simulates every wanted panel and help module of `source` into the screen
// image file `out`.
SimulationResult SimulateFile(UnitSource& source, std::FILE* out, const SimulationOptions& options);

inline constexpr std::string_view kNoPanelText = "No UIM panel could be found in this file.\n";
inline constexpr std::string_view kOutOfMemoryText =
    "Unable to allocate memory to simulate UIM panel";

}  // namespace zev::uimsim
