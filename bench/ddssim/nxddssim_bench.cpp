// NXDDSSIM over a directory of generated DDS display sources (about 20 MB
// in all, or the megabytes given as the first argument): records per second,
// and the time as a multiple of cat reading the same files in the same run.
// The best of five runs of each, taken in turn.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/temp_file.h"

namespace {

constexpr int kRecordsPerFile = 200;  // about 200 KB

// A DDS line: columns 1-44 as given, the keyword area from column 45.
std::string Line(const std::string& front, const std::string& keywords = {}) {
  std::string line = "     A" + front;
  line.resize(44, ' ');
  return line + keywords + "\n";
}

std::string Record(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "REC%05d", n);
  std::string text = Line("          R " + std::string(name));
  text += Line("", "HLPTITLE('Help for record " + std::to_string(n) + "')");
  for (int row = 1; row <= 20; ++row) {
    char pos[16];
    std::snprintf(pos, sizeof pos, "%3d  2", row);
    text += Line("                           " + std::string(pos),
                 "'Field number " + std::to_string(row) + " of the record . . :'");
    std::snprintf(pos, sizeof pos, "%3d 40", row);
    text += Line("            F" + std::to_string(row) + std::string(row < 10 ? 13 : 12, ' ') +
                 "20A  B" + std::string(pos));
  }
  text += Line("                                 23  2", "'F3=Exit   F12=Cancel'");
  return text;
}

bool WriteSource(const std::string& path, int first) {
  std::string text = Line("", "DSPSIZ(24 80 *DS3)");
  for (int n = first; n < first + kRecordsPerFile; ++n) text += Record(n);
  return zev::bench::WriteWholeFile(path, text);
}

}  // namespace

int main(int argc, char** argv) {
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 20.0;
  std::string program = std::string(argv[0]);
  program = program.substr(0, program.rfind('/') + 1) + "NXDDSSIM";
  std::string dir = zev::platform::TempDirectory() + "/nxddssimbench-XXXXXX";
  if (mkdtemp(dir.data()) == nullptr) return 1;
  std::vector<std::string> files;
  std::uint64_t bytes = 0;
  for (int n = 0; bytes < megabytes * 1e6; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "/D%05d.DDS", n);
    if (!WriteSource(dir + name, n * kRecordsPerFile)) return 1;
    files.push_back(dir + name);
    bytes += zev::platform::FileSize(dir + name).value_or(0);
  }
  const double records = static_cast<double>(files.size()) * kRecordsPerFile;

  std::vector<std::string> simulate{program, dir + "/*.DDS", "/O", dir + "/report.sum"};
  zev::bench::Times simulated, read;
  if (!zev::bench::TimeAgainstCat(simulate, files, &simulated, &read)) return 1;
  zev::platform::RemoveTree(dir);
  std::printf("%zu files, %.0f records, %.1f MB\n", files.size(), records,
              static_cast<double>(bytes) / 1e6);
  std::printf("NXDDSSIM  %8.3f s wall %8.3f s cpu  %9.1f records/s\n", simulated.wall,
              simulated.cpu, records / simulated.wall);
  std::printf("cat       %8.3f s wall %8.3f s cpu\n", read.wall, read.cpu);
  std::printf("ratio NXDDSSIM / cat: %.1f (wall), %.1f (cpu)\n", simulated.wall / read.wall,
              simulated.cpu / std::max(read.cpu, 1e-3));
  return 0;
}
