// dds_bench [MB]: the DDS exit's preparation (the tagged source) and its
// export (text ends marked before the host's unsegmentation, statements
// rebuilt after it) of a generated DDS source of MB megabytes (default 20),
// printed as MB/s and as ratios against copying the same file in the same
// run: as the platform copies (forced to the disk and renamed into place)
// and as cp does. Times are the best of 5 runs taken in turn.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_timing.h"
#include "export_passes.h"
#include "preparation.h"
#include "zev/exits/file_pass.h"
#include "zev/exits/segment_markup.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/temp_file.h"

namespace {

using zev::bench::Times;

// Display, printer and database records in turn, each with the usual mix of
// constants, fields, keywords, continuation lines and comments.
void Generate(const std::string& path, std::size_t bytes) {
  // Opening the output is the only checked step: if it fails, the whole program ends with status
  // 1, because nothing can be timed without a source.
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) std::exit(1);
  // `written` adds up the byte counts fprintf returns, and the loop stops at the first record that
  // reaches `bytes`, so the file can run past the request by up to one record.
  std::size_t written = std::fprintf(out, "     A* Generated DDS source\n");
  // Records cycle by record % 3: 1 is a printer record, 2 a database record, 3 a display record,
  // and so on. Names take record % 100000, so they keep five digits; record 123456 becomes
  // DSP23456.
  for (int record = 1; written < bytes; ++record) {
    switch (record % 3) {
      case 0:
        written += std::fprintf(out, "     A          R DSP%05d\n", record % 100000);
        // Padding "     A" to 44 columns with %-44s starts the keyword at column 45, the DDS
        // keyword area.
        written += std::fprintf(out, "%-44sHLPTITLE('Help for record %d')\n", "     A", record);
        for (int row = 1; row <= 22; ++row) {
          // The 38 padded columns, then "%3d  2", put the row in columns 39-41 and position 2 in
          // columns 42-44, so the quoted constant starts at column 45.
          written += std::fprintf(out, "%-38s%3d  2'Prompt %d . . . . :'\n", "     A", row, row);
          written += std::fprintf(out, "     A            F%02d%05d     10A  B%3d 25\n", row,
                                  record % 100000, row);
          written += std::fprintf(out, "%-44sDSPATR(HI)\n", "     A");
          // Only every fifth row (5, 10, 15, 20) gets an ERRMSG keyword.
          if (row % 5 == 0)
            written += std::fprintf(out, "%-44sERRMSG('Value %d is not valid here' %d)\n", "     A",
                                    row, row);
        }
        written += std::fprintf(out, "%-38s 23  2'F3=Exit   F12=Cancel'\n", "     A");
        break;
      case 1:
        written +=
            std::fprintf(out, "     A          R PRT%05d%16sSKIPB(1)\n", record % 100000, "");
        for (int line = 1; line <= 20; ++line) {
          written +=
              std::fprintf(out, "%-41s  2'Line %d of the report'SPACEB(1)\n", "     A", line);
          written += std::fprintf(out, "     A            P%02d%05d     20A      40\n", line,
                                  record % 100000);
        }
        break;
      default:
        written += std::fprintf(out, "     A          R DBF%05d%16sTEXT('Record %d')\n",
                                record % 100000, "", record);
        for (int field = 1; field <= 15; ++field) {
          written +=
              std::fprintf(out, "     A            D%02d%05d     30A%9sTEXT('Field %d of the +\n",
                           field, record % 100000, "", field);
          written += std::fprintf(out, "%-44srecord, continued')\n", "     A");
          written += std::fprintf(out, "%-44sCOLHDG('Field' '%d' 'heading')\n", "     A", field);
        }
        // A comment line, with '*' in column 7.
        written += std::fprintf(out, "      * End of record %d\n", record);
        break;
    }
  }
  std::fclose(out);
}

// Adapts a FILE-to-FILE pass to RunFilePass, which opens both paths; its result is reduced to
// success or failure.
bool Pass(const std::string& from, const std::string& to, bool (*pass)(std::FILE*, std::FILE*)) {
  return static_cast<bool>(zev::exits::RunFilePass(from, to, pass));
}

// Reads in 64 KiB pieces. A file that cannot be opened gives an empty string, which the caller
// cannot tell from an empty file.
std::string ReadAll(const std::string& path) {
  std::string content;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return content;
  char buffer[1 << 16];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, n);
  std::fclose(f);
  return content;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20;
  // The process id in the name keeps runs that happen at the same time apart.
  std::string dir = zev::platform::TempDirectory() + "/dds_bench." + std::to_string(getpid());
  zev::platform::MakeDirectories(dir);
  std::string source = dir + "/source.dds";
  std::string tagged = dir + "/tagged.dds";
  std::string marked = dir + "/marked.dds";
  std::string unsegmented = dir + "/unsegmented.dds";
  std::string exported = dir + "/exported.dds";
  std::string copied = dir + "/copy.dds";
  // Megabytes become bytes by shifting: 20 << 20 = 20971520.
  Generate(source, megabytes << 20);
  // The measured size, not the requested one, is the divisor for the MB/s column.
  double size = static_cast<double>(*zev::platform::FileSize(source)) / (1 << 20);
  // One untimed preparation and marking pass makes `marked`, which the untimed unsegmentation
  // below needs before the loop can time the export.
  if (!zev::dds::PrepareDdsFile(source, tagged) || !Pass(tagged, marked, zev::dds::MarkTextEnds)) {
    std::fprintf(stderr, "dds_bench: the preparation failed\n");
    return 1;
  }
  // The host's unsegmentation stands between the two export passes.
  std::FILE* plain = std::fopen(unsegmented.c_str(), "wb");
  // The unsegmentation runs once, outside the timing, so the export figure covers only the exit's
  // two passes.
  std::string text = zev::exits::UnsegmentText(ReadAll(marked));
  std::fwrite(text.data(), 1, text.size(), plain);
  std::fclose(plain);

  const int runs = 5;
  Times platformCopy, plainCopy, prepare, exportTimes;
  bool ok = true;
  // Each run times the copies, the preparation and the export in turn, so all see similar cache
  // and disk state; the Times objects keep the best run.
  for (int run = 0; run < runs; ++run) {
    // Each call comes before `&& ok`, so a failure in one run does not skip the later steps; it
    // only makes the exit status 1.
    ok = zev::bench::KeepCopyTimes(source, copied, &platformCopy, &plainCopy) && ok;
    prepare.Keep(zev::bench::Time(
        [&] { ok = static_cast<bool>(zev::dds::PrepareDdsFile(source, tagged)) && ok; }));
    exportTimes.Keep(zev::bench::Time([&] {
      ok = Pass(tagged, marked, zev::dds::MarkTextEnds) && ok;
      // The second pass reads the `unsegmented` file made once above, not this run's `marked`
      // output.
      ok = Pass(unsegmented, exported, zev::dds::RebuildStatements) && ok;
    }));
  }
  std::printf("DDS source: %.1f MB, best of %d runs          wall s    cpu s   MB/s (wall)\n", size,
              runs);
  // Passing the size gives the MB/s column from the wall time.
  auto line = [&](const char* name, const Times& t) { zev::bench::PrintTimes(name, t, size); };
  line("copy as the platform makes it", platformCopy);
  line("plain copy (cp)", plainCopy);
  line("preparation", prepare);
  line("export (both passes)", exportTimes);
  // Against the platform's copy only wall time is printed; against cp, wall and processor time are
  // both printed.
  std::printf("preparation to the platform's copy: wall %6.2f x\n",
              prepare.wall / platformCopy.wall);
  std::printf("export to the platform's copy:      wall %6.2f x\n",
              exportTimes.wall / platformCopy.wall);
  std::printf("preparation to a plain copy:        wall %6.2f x, cpu %6.2f x\n",
              prepare.wall / plainCopy.wall, prepare.cpu / plainCopy.cpu);
  std::printf("export to a plain copy:             wall %6.2f x, cpu %6.2f x\n",
              exportTimes.wall / plainCopy.wall, exportTimes.cpu / plainCopy.cpu);
  zev::platform::RemoveTree(dir);
  // Times are printed even when a pass failed, but any failure makes the exit status 1.
  return ok ? 0 : 1;
}
