// The host's side of the exit API: the host fills the document model that the
// segment calls walk, and receives what the exits hand over (progress, table
// of contents entries, text panels). Tests install their own receivers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "zev/zev_api.h"

#define ZEV_API_HOST __attribute__((visibility("default")))

namespace zev::api {

struct Segment {
  std::uint16_t number = 0;
  bool translatable = false;
  std::string text;  // without the segment markup
};

struct TextPanel {
  ZEVHVIEW view = nullptr;
  std::string first;
  std::string second;
  bool hasSecond = false;
  std::int32_t panelKind = 0;
  std::string title;
};

struct TocEntry {
  ZEVHDOC document = nullptr;
  std::uint16_t segmentNumber = 0;
  std::string text;
  ZEVHTOC toc = nullptr;
};

struct HostCallbacks {
  std::function<void(ZEVHWND, int)> slider;
  // Returns ZEV_API_OK to go on, anything else to stop the exit's adding.
  std::function<std::uint16_t(const TocEntry&)> addToToc;
  std::function<void(const TextPanel&)> textPanel;
};

// Installs the host's receivers and returns the ones they replace.
ZEV_API_HOST HostCallbacks SetHostCallbacks(HostCallbacks callbacks);

// A document for the segment calls. Numbers are the host's segment numbers:
// they must rise along the document (1, 2, 3 ... for a fresh segmentation).
ZEV_API_HOST ZEVHDOC CreateDocument(const std::vector<Segment>& segments);
// Builds the document from a segmented file (either letter case of the tags).
ZEV_API_HOST ZEVHDOC LoadSegmentedDocument(const std::string& path, std::string* error = nullptr);
ZEV_API_HOST void DestroyDocument(ZEVHDOC document);
// Sets the segment the translator is in; false when there is no such segment.
ZEV_API_HOST bool SetCurrentSegment(ZEVHDOC document, std::uint16_t number);

}  // namespace zev::api
