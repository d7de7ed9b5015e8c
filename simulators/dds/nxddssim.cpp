// NXDDSSIM: simulates the records of the DDS sources of a directory, a list
// of files or a workbench folder, optionally beside the other language's
// version, and writes the listing report.
#include "zev/ddssim/dds_batch.h"

int main(int argc, char** argv) {
  zev::ddssim::DdsBatchRenderer renderer;
  return zev::simulators::RunBatch(argc, argv, renderer, zev::ddssim::DdsBatchWords());
}
