// What NXUIMSIM hands the batch frame: its words and the renderer that
// simulates one panel-group source into a screen image file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zev/simulators/batch.h"
#include "zev/uimsim/message_source.h"

namespace zev::uimsim {

const simulators::BatchWords& UimBatchWords();

class UimBatchRenderer : public simulators::BatchRenderer {
 public:
  simulators::SideResult Simulate(const simulators::SideRun& run) override;
  // The panels and help modules of a target document that hold changed
  // segments.
  bool ChangedUnits(const std::vector<exits::MarkedSegment>& segments,
                    const simulators::ChangedSegments& rule,
                    std::vector<std::string>* names) override;
  std::string Heading(std::string_view marker, bool rightSide) const override;
  int Width(std::string_view marker) const override;

 private:
  // Message texts for "&MSG(" are looked up below the current directory; the
  // file that answered last is kept for the whole run.
  MessageSource messages_;
};

}  // namespace zev::uimsim
