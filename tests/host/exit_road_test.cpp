// Real documents of every markup the suite has an exit for, taken through
// zevhost from import to exported translation and compared with golden files.
#include <gtest/gtest.h>

#include "document_road.h"

using zev::test::DocumentRoad;
using zev::test::Workbench;

namespace {

const std::string kRoads = ZEV_TEST_DATA_DIR "/host/road";

DocumentRoad Road(const std::string& markup, const std::string& directory,
                  const std::string& sample, const std::string& translation) {
  DocumentRoad road;
  road.markup = markup;
  road.sample = kRoads + "/" + directory + "/" + sample;
  road.translation = kRoads + "/" + directory + "/" + translation;
  road.golden = kRoads + "/" + directory;
  return road;
}

}  // namespace

// A binary CDB file: the translated texts come back with new length bytes,
// everything else byte for byte.
TEST(ExitRoad, CdbFile) {
  Workbench bench;
  zev::test::RunDocumentRoad(bench, Road("VORNXCDB", "cdb", "settings.cdb", "translation.xlf"));
}
