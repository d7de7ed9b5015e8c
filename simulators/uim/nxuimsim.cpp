// NXUIMSIM: simulates the UIM panels and help modules of a directory or a
// workbench folder, optionally beside the other language's version, and
// writes the listing report.
#include "zev/uimsim/uim_batch.h"

int main(int argc, char** argv) {
  zev::uimsim::UimBatchRenderer renderer;
  return zev::simulators::RunBatch(argc, argv, renderer, zev::uimsim::UimBatchWords());
}
