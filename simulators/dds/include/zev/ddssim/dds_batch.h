// What NXDDSSIM hands the batch frame: its words and the renderer that
// prepares a DDS source and simulates its records into a screen image file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zev/simulators/batch.h"

namespace zev::ddssim {

const simulators::BatchWords& DdsBatchWords();

class DdsBatchRenderer : public simulators::BatchRenderer {
 public:
  // The quote setting is read once for the run.
  DdsBatchRenderer();
  simulators::SideResult Simulate(const simulators::SideRun& run) override;
  // The records of a target document that hold changed segments.
  bool ChangedUnits(const std::vector<exits::MarkedSegment>& segments,
                    const simulators::ChangedSegments& rule,
                    std::vector<std::string>* names) override;
  std::string Heading(std::string_view marker, bool rightSide) const override;
  int Width(std::string_view marker) const override;

 private:
  bool quotes_;
};

}  // namespace zev::ddssim
