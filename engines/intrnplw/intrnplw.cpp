// The engine's C face: thin adapters over the checker. No exception leaves
// an entry point; every failure is a flag and a text for plwLastError.
#include "zev/intrnplw/intrnplw.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

#include "document_run.h"
#include "engine_data.h"
#include "profile.h"
#include "user_words.h"
#include "zev/platform/file_ops.h"

namespace zev::intrnplw {
namespace {

// Each thread has its own copy, so plwLastError reports the calling thread's last call; Guard
// clears it on every entry.
thread_local std::string lastError;

// A failed step: the PLW_ERR_ flag to return and the text for lastError.
struct Failure {
  std::uint16_t flag;
  std::string text;
};

// A null C string is treated the same as an empty one.
std::string Text(const char* s) {
  return s ? std::string(s) : std::string();
}

// Everything one call needs, loaded under the engine's lock.
struct Session {
  Profile profile;
  UserWords userWords;
  const Language* language = nullptr;
  Parser* parser = nullptr;
  Speller* speller = nullptr;
};

// Steps run in order and stop at the first failure, so a call returns one flag. The profile comes
// before the speller because profile.spelling names the speller's language. The dictionary and the
// term file both load into the same userWords.
std::optional<Failure> Open(const std::string& profileName, const std::string& dictionary,
                            const std::string& termFile, Session* session) {
  std::string error;
  EngineData& data = EngineData::Shared();
  if (!LoadProfile(profileName, DataDirectory(), &session->profile, &error))
    return Failure{PLW_ERR_PROFILE, "Profile " + error};
  if (!LoadUserWords(dictionary, true, &session->userWords, &error))
    return Failure{PLW_ERR_DICT, "Dictionary " + error};
  if (!LoadUserWords(termFile, false, &session->userWords, &error))
    return Failure{PLW_ERR_TERMS, "Term file " + error};
  // Language, parser and speller come from the shared cache and are not owned by the session; they
  // must be fetched with the engine lock held.
  if (!(session->language = data.GetLanguage(&error))) return Failure{PLW_ERR_DATA, error};
  if (!(session->parser = data.GetParser(&error))) return Failure{PLW_ERR_DATA, error};
  if (!(session->speller = data.GetSpeller(session->profile.spelling, &error)))
    return Failure{PLW_ERR_DATA, error};
  return std::nullopt;
}

std::optional<Failure> ReadInput(const std::string& path, std::vector<std::string>* lines) {
  // Binary mode passes CR LF unchanged to SplitInputLines.
  std::ifstream in(path, std::ios::binary);
  if (!in) return Failure{PLW_ERR_INPUT, path + ": " + std::strerror(errno)};
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only badbit marks a read error; reaching the end of the file is expected here.
  if (in.bad()) return Failure{PLW_ERR_INPUT, path + ": read error"};
  *lines = SplitInputLines(bytes);
  return std::nullopt;
}

// The results file is replaced in one step: a reader sees the old results
// or the new ones, and a failed run leaves the old ones.
std::optional<Failure> WriteResults(const std::string& path, const std::string& content) {
  std::optional<platform::ReplacementFile> file = platform::ReplacementFile::For(path);
  if (!file) return Failure{PLW_ERR_RESULTS, path + ": cannot create a file beside it"};
  std::FILE* out = std::fopen(file->path().c_str(), "wb");
  if (!out) return Failure{PLW_ERR_RESULTS, path + ": " + std::strerror(errno)};
  bool written = std::fwrite(content.data(), 1, content.size(), out) == content.size();
  // fclose runs even after a short write, and a failed fclose (buffered bytes not flushed) also
  // counts as a write error.
  written = (std::fclose(out) == 0) && written;
  if (!written) return Failure{PLW_ERR_RESULTS, path + ": write error (disk full?)"};
  // Every earlier failure returns before Commit, so the results at path are replaced only after a
  // complete write.
  if (!file->Commit()) return Failure{PLW_ERR_RESULTS, path + ": cannot be replaced"};
  return std::nullopt;
}

std::function<bool()> CancelledBy(const std::int32_t* continueWord) {
  // A null continue word gives an empty function, which means no cancelling; callers here test it
  // before calling it.
  if (!continueWord) return {};
  // The word may be cleared by another thread while the check runs, hence the atomic load; 0 means
  // stop.
  return [continueWord] { return __atomic_load_n(continueWord, __ATOMIC_RELAXED) == 0; };
}

template <typename Body>
std::uint16_t Guard(Body&& body) noexcept {
  try {
    lastError.clear();
    std::optional<Failure> failure = body();
    if (!failure) return 0;
    lastError = failure->text;
    return failure->flag;
  } catch (const std::bad_alloc&) {
    lastError = "out of memory";
  } catch (const std::exception& e) {
    lastError = std::string("internal error: ") + e.what();
  } catch (...) {
    lastError = "internal error";
  }
  return PLW_ERR_INTERNAL;
}

}  // namespace
}  // namespace zev::intrnplw

using namespace zev::intrnplw;

extern "C" PLW_API std::uint16_t plwFile(std::int32_t* continueWord, const char* inputFile,
                                         const char* resultsFile, const char* profile,
                                         const char* dictionary, const char* termFile) {
  return Guard([&]() -> std::optional<Failure> {
    // Arguments are checked before the lock is taken, so a bad call does not wait for another
    // thread's check.
    if (!inputFile || !*inputFile || !resultsFile || !*resultsFile)
      return Failure{PLW_ERR_ARGUMENT, "the input or results file is not named"};
    // The lock is held for the whole call: loading, checking and writing the results.
    std::lock_guard lock(EngineData::Shared().mutex());
    Session session;
    if (auto f = Open(Text(profile), Text(dictionary), Text(termFile), &session)) return f;
    std::vector<std::string> lines;
    if (auto f = ReadInput(inputFile, &lines)) return f;
    Checker checker(*session.language, *session.speller, *session.parser, session.profile,
                    session.userWords);
    std::string results;
    Summary summary;
    std::function<bool()> cancelled = CancelledBy(continueWord);
    // A word that is already 0 ends the call before any checking, and the results file is left
    // untouched.
    if (cancelled && cancelled()) return Failure{PLW_ERR_CANCELLED, "the check was cancelled"};
    if (CheckDocument(checker, lines, cancelled, "\r\n", &results, &summary) == RunEnd::Cancelled)
      return Failure{PLW_ERR_CANCELLED, "the check was cancelled"};
    // The summary line comes after all finding lines, and every line ends with CR LF.
    results += FileSummaryLine(summary) + "\r\n";
    // Reached only after a full run; both cancel paths return earlier, so the old results file
    // stays.
    return WriteResults(resultsFile, results);
  });
}

extern "C" PLW_API std::uint16_t plwTerms(std::int32_t* continueWord, const char* inputFile,
                                          const char* resultsFile, const char* dictionary,
                                          const char* termFile) {
  return Guard([&]() -> std::optional<Failure> {
    if (!inputFile || !*inputFile || !resultsFile || !*resultsFile)
      return Failure{PLW_ERR_ARGUMENT, "the input or results file is not named"};
    std::lock_guard lock(EngineData::Shared().mutex());
    Session session;
    // Term collection always uses the default profile (an empty name), which also picks the
    // speller's language.
    if (auto f = Open("", Text(dictionary), Text(termFile), &session)) return f;
    std::vector<std::string> lines;
    if (auto f = ReadInput(inputFile, &lines)) return f;
    Checker checker(*session.language, *session.speller, *session.parser, session.profile,
                    session.userWords);
    std::string results;
    if (CollectTerms(checker, lines, session.userWords, CancelledBy(continueWord), &results) ==
        RunEnd::Cancelled)
      return Failure{PLW_ERR_CANCELLED, "the term collection was cancelled"};
    return WriteResults(resultsFile, results);
  });
}

extern "C" PLW_API std::uint16_t plwAnalyze(const char* text, char** result, const char* profile,
                                            const char* dictionary, const char* termFile) {
  // The result pointer is set to null before anything else, so the caller sees null after every
  // failure, the argument check included.
  if (result) *result = nullptr;
  return Guard([&]() -> std::optional<Failure> {
    if (!text || !result) return Failure{PLW_ERR_ARGUMENT, "no text or no place for the result"};
    std::lock_guard lock(EngineData::Shared().mutex());
    Session session;
    if (auto f = Open(Text(profile), Text(dictionary), Text(termFile), &session)) return f;
    std::string line = text;
    // CR and LF become spaces so that the text stays one line, which is checked as a one-element
    // document.
    for (char& c : line)
      if (c == '\r' || c == '\n') c = ' ';
    Checker checker(*session.language, *session.speller, *session.parser, session.profile,
                    session.userWords);
    std::string findings;
    Summary summary;
    // No cancel function is passed, and findings end with a bare LF, as the header describes.
    CheckDocument(checker, {line}, {}, "\n", &findings, &summary);
    std::string buffer = SentenceSummaryLine(summary) + "\n" + findings;
    // The buffer is allocated with malloc so that plwFreeBuf's free releases it; the copy includes
    // the terminating NUL. A failed malloc throws, and Guard reports "out of memory".
    char* out = static_cast<char*>(std::malloc(buffer.size() + 1));
    if (!out) throw std::bad_alloc();
    std::memcpy(out, buffer.c_str(), buffer.size() + 1);
    *result = out;
    return std::nullopt;
  });
}

extern "C" PLW_API std::uint16_t plwFreeBuf(char* result) {
  // free accepts a null pointer, so the null result of a failed call can be passed here.
  std::free(result);
  return 0;
}

extern "C" PLW_API const char* plwLastError(void) {
  // Points into this thread's lastError, which the thread's next entry call clears or overwrites.
  return lastError.c_str();
}
