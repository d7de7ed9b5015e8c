// Converts a 20 MB UIM-like file between pairs of code sets, one byte at a
// time as the exits do, and prints the time against glibc's iconv command
// converting the same file between the same code sets in the same run.
// Goal: a ratio of 1.5 or less for single-byte code sets.
//
//   conversion_bench [megabytes]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "zev/exits/code_page_conversion.h"
#include "zev/exits/code_set_names.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/message_box.h"
#include "zev/platform/temp_file.h"

extern char** environ;

namespace {

namespace ze = zev::exits;

double BestSeconds(int runs, const std::function<bool()>& work) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    if (!work()) return -1;
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (took.count() < best) best = took.count();
  }
  return best;
}

// glibc's iconv command; "-c" drops what it cannot convert instead of
// stopping, as the exits go on with a substitute.
bool RunIconvCommand(const std::string& from, const std::string& to, const std::string& in,
                     const std::string& out) {
  std::vector<std::string> args = {"iconv", "-c", "-f", from, "-t", to, "-o", out, in};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "iconv", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1);
}

bool Write(const std::string& path, const std::string& content) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  return std::fclose(f) == 0 && ok;
}

// UIM source in ISO-8859-1: comment lines, tags and texts with accented
// letters, some of which code page 437 lacks.
std::string UimText(std::size_t bytes) {
  const char* lines[] = {
      ".* Panel group for the order entry application \xE9t\xE9 \xC3\n",
      ":PANEL NAME=ORDENT HELP='ordent/help' TOPSEP=SPACE.Auftr\xE4"
      "ge \xFC"
      "bernehmen\n",
      ":DATA DEPTH='*' LAYOUT=2.\n",
      ":DATACOL WIDTH=20.\n",
      ":DATAI VAR=CUSTNO HELP='ordent/custno'.Num\xE9ro du client \xC3\xD5\n",
      ":PNLGRP SUBMSGF=QCPFMSG.\n",
  };
  std::string text;
  text.reserve(bytes + 128);
  for (std::size_t i = 0; text.size() < bytes; ++i) text += lines[i % 6];
  text.resize(bytes);
  return text;
}

struct Case {
  const char* name;
  const char* from;
  const char* to;
  int stepKind;
  int substitutionKind;
  int commentStyle;
  bool singleByte;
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
  std::string out = dir + "/out";
  if (!Write(latin1, UimText(megabytes << 20))) return 2;
  if (!ze::ConvertCodePageStep(latin1, host, "VOR-819", "VOR-037", ze::kCommentStyleUim,
                               ze::kStepImport, ze::kSubstituteIntoHost))
    return 2;
  std::string japanese = dir + "/uim.930";
  if (!RunIconvCommand("ISO-8859-1", "IBM930", latin1, japanese)) return 2;

  const Case cases[] = {
      {"file to host (UIM comments)", "VOR-819", "VOR-037", ze::kStepImport,
       ze::kSubstituteIntoHost, ze::kCommentStyleUim, true},
      {"host to workbench (UIM comments)", "VOR-037", "VOR-437", ze::kStepHostInput,
       ze::kSubstituteOnImport, ze::kCommentStyleUim, true},
      {"workbench to file (DDS comments)", "VOR-437", "VOR-819", ze::kStepExport,
       ze::kSubstituteOnExport, ze::kCommentStyleDds, true},
      {"double-byte host to workbench", "VOR-930", "VOR-943", ze::kStepHostInput,
       ze::kSubstituteOnImport, ze::kCommentStyleUim, false},
  };
  std::printf("converting %zu MB, best of 3 runs; ratio = exits' conversion / iconv command\n",
              megabytes);
  bool allWithinGoal = true;
  for (const Case& c : cases) {
    const std::string& in = std::string(c.from) == "VOR-819"   ? latin1
                            : std::string(c.from) == "VOR-930" ? japanese
                                                               : host;
    double ours = BestSeconds(3, [&] {
      return ze::ConvertCodePageStep(in, out, c.from, c.to, c.commentStyle, c.stepKind,
                                     c.substitutionKind);
    });
    double baseline = BestSeconds(3, [&] {
      return RunIconvCommand(ze::IconvCodeSetName(c.from), ze::IconvCodeSetName(c.to), in, out);
    });
    if (ours < 0 || baseline < 0) {
      std::fprintf(stderr, "%s: conversion failed\n", c.name);
      return 2;
    }
    double ratio = ours / baseline;
    std::printf("%-36s %s -> %s: %.3f s, iconv %.3f s, ratio %.2f%s\n", c.name, c.from, c.to, ours,
                baseline, ratio, c.singleByte ? (ratio <= 1.5 ? "" : "  ABOVE GOAL 1.5") : "");
    if (c.singleByte && ratio > 1.5) allWithinGoal = false;
  }
  zev::platform::RemoveTree(dir);
  return allWithinGoal ? 0 : 1;
}
