// uim_bench [MB]: the UIM exit's preparation and export rewrite of a
// generated panel group of MB megabytes (default 20), printed as MB/s and as
// ratios against copying the same file in the same run: as the platform
// copies (written, forced to the disk and renamed into place: CopyFile, as
// every exit's output is written), as a plain copy in this process (read and
// written in large blocks, nothing forced to the disk: the I/O floor), and as
// the cp command copies (started as a program). Times are the best of 15 runs
// taken in turn, in wall-clock and processor time. Goal: the preparation
// within 5 times a copy of the same file.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_timing.h"
#include "export_rewrite.h"
#include "preparation.h"
#include "zev/exits/produced_file.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/temp_file.h"

namespace {

using zev::bench::Times;

// One display panel and one help module with the usual constructs; the
// names change with `n` so that synonym lists do not merge into one line.
std::string PanelAndHelp(int n) {
  std::string id = std::to_string(n);
  return ".* Panel " + id +
         "\n"
         ":PANEL NAME = pnl" +
         id + " KEYL=keys HELP='pnl" + id +
         "/'\n       WIDTH = 60 .\n"
         "Work with Orders " +
         id +
         "\n"
         ":DATA DEPTH = 3 LAYOUT = 1 .\n:DATACOL WIDTH=20.\n:DATACOL WIDTH = '*' .\n\n"
         ":DATAI VAR = ordnbr USAGE=OUT.\nOrder number\n"
         ".* The customer name may be long.\n:DATAI VAR=custnm USAGE = OUT.\nCustomer\n:EDATA.\n"
         ":LIST DEPTH='*' LISTDEF = ordlst MAXHEAD = 2 .\n:TOPINST.\nType options, press Enter.\n"
         ":LISTCOL VAR = ordnbr USAGE=OUT MAXWIDTH = 10 .\n'Order' 'Number'\n:ELIST.\n"
         ":EPANEL.\n\n"
         ":HELP NAME = 'pnl" +
         id +
         "/'.\nWork with Orders - Help\n"
         ":P.This panel shows the\n:HP2.open:EHP2.\norders of a customer\n"
         ":HP1.in the order\n   :EHP1.   in which they were entered.\n"
         ":REV REFID=chg01.\n:P.Each order can be displayed.\n:EREV REFID = chg01.\n"
         ":XMP.\n  CALL ORDENT\n\n  PARM(1)\n:EXMP.\n:P.After the example\n\n"
         "a blank line.\n:EHELP.\n"
         ":ISCHSYN NAME = 'syn" +
         id + "'.order orders\n:ISCHSYN NAME='syn" + id + "'.purchase\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20;
  std::string dir = zev::platform::TempDirectory() + "/uimbench-XXXXXX";
  if (mkdtemp(dir.data()) == nullptr) return 2;
  std::string source = dir + "/panels.uim";
  std::string prepared = dir + "/prepared.uim";
  std::string scratch = dir + "/out.uim";
  std::string text = ":PNLGRP SUBMSGF = OEMSGF .\n:IMPORT NAME = '*' PNLGRP=QHENGCMD .\n";
  for (int n = 0; text.size() < (megabytes << 20); ++n) text += PanelAndHelp(n);
  text += ":EPNLGRP.\n";
  std::FILE* f = std::fopen(source.c_str(), "wb");
  if (f == nullptr || std::fwrite(text.data(), 1, text.size(), f) != text.size() ||
      std::fclose(f) != 0)
    return 2;
  double size = static_cast<double>(text.size()) / (1 << 20);
  (void)zev::uim::PrepareSourceFile(source, prepared, nullptr);

  const int runs = 15;
  Times platformCopy, plainCopy, cpCommand, prepare, rewrite;
  bool ok = true;
  for (int run = 0; run < runs; ++run) {
    ok = zev::bench::KeepCopyTimes(source, scratch, &platformCopy, &plainCopy) && ok;
    Times t;
    ok = zev::bench::TimeProgram({"cp", source, scratch}, &t) && ok;
    cpCommand.Keep(t);
    prepare.Keep(
        zev::bench::Time([&] { (void)zev::uim::PrepareSourceFile(source, scratch, nullptr); }));
    rewrite.Keep(zev::bench::Time([&] {
      zev::exits::StdioFile in(prepared, "rb");
      zev::exits::StdioFile out(scratch, "wb");
      ok = zev::uim::RewriteForExport(in.get(), out.get()) && ok;
    }));
  }
  std::printf("panel group: %.1f MB, best of %d runs  wall s    cpu s   MB/s (wall)\n", size, runs);
  auto line = [&](const char* name, const Times& t) { zev::bench::PrintTimes(name, t, size); };
  line("copy as the platform makes it", platformCopy);
  line("plain copy", plainCopy);
  line("cp command", cpCommand);
  line("preparation", prepare);
  line("export rewrite", rewrite);
  for (auto [name, t] : {std::pair{"preparation", prepare}, std::pair{"export rewrite", rewrite}}) {
    double goal = t.wall / platformCopy.wall;
    std::printf(
        "%-15s ratio to the platform's copy: wall %6.2f x%s; to a plain copy: wall %6.2f x, cpu "
        "%6.2f x; to the cp command: wall %6.2f x\n",
        name, goal, goal <= 5 ? "" : "  ABOVE GOAL 5", t.wall / plainCopy.wall,
        t.cpu / plainCopy.cpu, t.wall / cpCommand.wall);
  }
  zev::platform::RemoveTree(dir);
  return ok ? 0 : 1;
}
