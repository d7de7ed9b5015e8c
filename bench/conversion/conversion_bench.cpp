// Converts a 20 MB UIM file between pairs of code sets as the exits do and
// prints the time against glibc's iconv command converting the same file
// between the same code sets in the same run, in wall-clock and processor
// time (best of 5 runs, taken in turn). Goal: a ratio of 1.5 or less, for
// the double-byte host code set 930 too.
//
//   conversion_bench [megabytes]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "zev/exits/code_page_conversion.h"
#include "zev/exits/code_set_names.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/message_box.h"
#include "zev/platform/temp_file.h"

namespace {

namespace ze = zev::exits;
using zev::bench::Times;

constexpr int kRuns = 5;

// glibc's iconv command; "-c" drops what it cannot convert instead of
// stopping, as the exits go on with a substitute.
bool RunIconvCommand(const std::string& from, const std::string& to, const std::string& in,
                     const std::string& out, Times* times) {
  return zev::bench::TimeProgram({"iconv", "-c", "-f", from, "-t", to, "-o", out, in}, times,
                                 {0, 1});
}

bool Write(const std::string& path, const std::string& content) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  return std::fclose(f) == 0 && ok;
}

// A UIM source of `bytes` from lines that repeat: comment lines, tags and
// texts, in ISO-8859-1 with accented letters (some of which code page 437
// lacks), or in UTF-8 with Japanese texts for the double-byte host code set.
std::string UimText(std::size_t bytes, bool japanese) {
  const char* latin[] = {
      ".* Panel group for the order entry application \xE9t\xE9 \xC3\n",
      ":PANEL NAME=ORDENT HELP='ordent/help' TOPSEP=SPACE.Auftr\xE4"
      "ge \xFC"
      "bernehmen\n",
      ":DATA DEPTH='*' LAYOUT=2.\n",
      ":DATACOL WIDTH=20.\n",
      ":DATAI VAR=CUSTNO HELP='ordent/custno'.Num\xE9ro du client \xC3\xD5\n",
      ":PNLGRP SUBMSGF=QCPFMSG.\n",
  };
  const char* kanji[] = {
      ".* \u6ce8\u6587\u5165\u529b\u30a2\u30d7\u30ea\u30b1\u30fc\u30b7\u30e7\u30f3\u306e"
      "\u30d1\u30cd\u30eb\u30fb\u30b0\u30eb\u30fc\u30d7\n",
      ":PANEL NAME=ORDENT HELP='ordent/help' TOPSEP=SPACE.\u6ce8\u6587\u306e\u51e6\u7406\n",
      ":DATA DEPTH='*' LAYOUT=2.\n",
      ":DATAI VAR=CUSTNO HELP='ordent/custno'.\u9867\u5ba2\u756a\u53f7 (Customer)\n",
      ":LISTCOL VAR=QTY USAGE=OUT MAXWIDTH=10.'\u6570\u91cf' '\u5358\u4fa1'\n",
      ":TOPINST.\u30aa\u30d7\u30b7\u30e7\u30f3\u3092\u5165\u529b\u3057\u3066\u3001Enter "
      "\u30ad\u30fc\u3092\u62bc\u3057\u3066\u304f\u3060\u3055\u3044\u3002\n",
  };
  const char** lines = japanese ? kanji : latin;
  std::string text;
  text.reserve(bytes + 256);
  for (std::size_t i = 0; text.size() < bytes; ++i) text += lines[i % 6];
  if (!japanese) text.resize(bytes);
  return text;
}

struct Case {
  const char* name;
  const char* from;
  const char* to;
  int stepKind;
  int substitutionKind;
  int commentStyle;
};

}  // namespace

int main(int argc, char** argv) {
  std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20;
  if (megabytes == 0) megabytes = 20;
  // Boxes would only report a failure; the run stops on one anyway.
  zev::platform::SetBoxPresenter(zev::platform::PresentOnStandardError);

  std::string dir = zev::platform::TempDirectory() + "/zev-conversion-bench-" +
                    std::to_string(static_cast<long>(getpid()));
  if (!zev::platform::MakeDirectories(dir)) return 2;
  std::string latin1 = dir + "/uim.819";
  std::string host = dir + "/uim.037";
  std::string utf8 = dir + "/uim.utf8";
  std::string japanese = dir + "/uim.930";
  std::string out = dir + "/out";
  Times ignored;
  if (!Write(latin1, UimText(megabytes << 20, false)) ||
      !Write(utf8, UimText(megabytes << 20, true)) ||
      !RunIconvCommand("UTF-8", "IBM930", utf8, japanese, &ignored) ||
      !ze::ConvertCodePageStep(latin1, host, "VOR-819", "VOR-037", ze::kCommentStyleUim,
                               ze::kStepImport, ze::kSubstituteIntoHost))
    return 2;

  const Case cases[] = {
      {"file to host (UIM comments)", "VOR-819", "VOR-037", ze::kStepImport,
       ze::kSubstituteIntoHost, ze::kCommentStyleUim},
      {"host to workbench (UIM comments)", "VOR-037", "VOR-437", ze::kStepHostInput,
       ze::kSubstituteOnImport, ze::kCommentStyleUim},
      {"workbench to file (DDS comments)", "VOR-437", "VOR-819", ze::kStepExport,
       ze::kSubstituteOnExport, ze::kCommentStyleDds},
      {"double-byte host to workbench", "VOR-930", "VOR-943", ze::kStepHostInput,
       ze::kSubstituteOnImport, ze::kCommentStyleUim},
  };
  std::printf("converting %zu MB, best of %d runs; ratio = exits' conversion / iconv command\n",
              megabytes, kRuns);
  bool allWithinGoal = true;
  for (const Case& c : cases) {
    const std::string& in = std::string(c.from) == "VOR-819"   ? latin1
                            : std::string(c.from) == "VOR-930" ? japanese
                                                               : host;
    Times ours, baseline;
    bool ok = true;
    for (int run = 0; run < kRuns && ok; ++run) {
      ours.Keep(zev::bench::Time([&] {
        ok = ze::ConvertCodePageStep(in, out, c.from, c.to, c.commentStyle, c.stepKind,
                                     c.substitutionKind);
      }));
      Times command;
      ok = ok && RunIconvCommand(ze::IconvCodeSetName(c.from), ze::IconvCodeSetName(c.to), in, out,
                                 &command);
      baseline.Keep(command);
    }
    if (!ok) {
      std::fprintf(stderr, "%s: conversion failed\n", c.name);
      return 2;
    }
    double wall = ours.wall / baseline.wall;
    double cpu = ours.cpu / baseline.cpu;
    std::printf(
        "%-34s %s -> %s: wall %.3f s, iconv %.3f s, ratio %.2f; cpu %.3f s, iconv %.3f s, "
        "ratio %.2f%s\n",
        c.name, c.from, c.to, ours.wall, baseline.wall, wall, ours.cpu, baseline.cpu, cpu,
        wall <= 1.5 && cpu <= 1.5 ? "" : "  ABOVE GOAL 1.5");
    if (wall > 1.5 || cpu > 1.5) allWithinGoal = false;
  }
  zev::platform::RemoveTree(dir);
  return allWithinGoal ? 0 : 1;
}
