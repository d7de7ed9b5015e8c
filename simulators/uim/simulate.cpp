/*
 * Renders and writes every panel in a unit source. SimulateFile finds each panel or print-panel
 * start tag, numbers it, renders it through PanelSimulator, frames the result and writes the image
 * to `out`. ReadDefinitions must run before any Render: it rewinds the source and collects the
 * definitions (keys, variables) that the panels look up. After each panel the source moves past
 * the panel's end. Running out of memory ends the run with a message, and write or flush failures
 * are reported in the result.
 */
#include "zev/uimsim/simulate.h"

#include <algorithm>
#include <new>

#include "help_engine.h"
#include "panel_context.h"
#include "panel_renderer.h"
#include "tag_attributes.h"
#include "text_reader.h"
#include "uim_tags.h"

namespace zev::uimsim {

PanelSimulator::PanelSimulator(UnitSource& source, MessageSource* messages,
                               const platform::LeadByteTable& lead)
    : source_(source), lead_(lead), texts_(std::make_unique<TextReader>(source, messages, lead)) {}

PanelSimulator::~PanelSimulator() = default;

void PanelSimulator::ReadDefinitions() {
  definitions_.Clear();
  source_.Rewind();
  RunDefinitionPass(source_, *texts_, &definitions_);
}

SimulatedPanel PanelSimulator::Render(std::string_view tag, int number) {
  Engine engine{source_, *texts_, definitions_, lead_};
  // The panel tag's unit index is kept here; PreScan later moves the source back to the unit after
  // it.
  PanelContext context(engine, source_.UnitIndex());
  context.panel.info.number = number;
  context.variants = definitions_.VariantCount();
  if (TagWord(tag) == "HELP")
    RenderHelpModule(context, tag);
  else
    RenderPanel(context, tag);
  SimulatedPanel panel;
  panel.info = context.panel.info;
  panel.endUnit = context.panel.endUnit;
  panel.lines = std::move(context.lines.lines());
  return panel;
}

SimulationResult SimulateFile(UnitSource& source, std::FILE* out,
                              const SimulationOptions& options) {
  SimulationResult result;
  const platform::LeadByteTable& lead =
      options.lead != nullptr ? *options.lead : platform::AnsiLeadBytes();
  auto write = [&](std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) result.written = false;
  };
  try {
    CursorMark cursor{source.CursorUnit(), false};
    PanelSimulator simulator(source, options.messages, lead);
    simulator.ReadDefinitions();
    std::string unit;
    for (;;) {
      if (source.Next(&unit, true) == UnitResult::End) break;
      std::string word = TagWord(unit);
      if (!IsPanelStartWord(word)) {
        // Units before the next one are forgotten. Later repositioning only goes to a panel's tag
        // or beyond, so nothing returns to them.
        source.ForgetBefore(source.UnitIndex() + 1);
        continue;
      }
      const std::uint32_t tagUnit = source.UnitIndex();
      source.ForgetBefore(tagUnit);
      // Counted before the filter, so a panel's number is its place among all panels: the third
      // panel is 3 even when the first two are skipped.
      ++result.panels;
      std::string name = Attribute(unit, "NAME").value_or("UNKNOWN");
      if (options.wanted && !options.wanted(name)) continue;
      SimulatedPanel panel = simulator.Render(unit, result.panels);
      FramedPanel framed = FramePanel(panel.lines, panel.info, &cursor, options.frame);
      write(ScreenImageText(framed));
      ++result.simulated;
      // Row-count errors go to the trace only for display panels.
      if (options.trace != nullptr && !panel.info.print) {
        std::string error = RowCountError(framed, panel.info);
        if (!error.empty()) std::fputs(error.c_str(), options.trace);
      }
      if (options.panelWritten) options.panelWritten();
      // Behind the panel's end, and never back to its own tag.
      source.Reposition(std::max(panel.endUnit, tagUnit) + 1);
    }
    if (result.simulated == 0) write(kNoPanelText);
  } catch (const std::bad_alloc&) {
    // The message goes to standard output, not to `out`.
    std::printf("\n %s\n", std::string(kOutOfMemoryText).c_str());
    result.complete = false;
  }
  // `written` also turns false when a flush fails or the stream shows an error.
  if (std::fflush(out) != 0 || std::ferror(out)) result.written = false;
  return result;
}

}  // namespace zev::uimsim
