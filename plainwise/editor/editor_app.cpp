/*
 * Brings up the host services, allocates the analysis context, fills it from the command line and
 * builds the main window, in that order. The constructor stops early when the context cannot be
 * allocated; the destructor then skips the context and releases only the host services. The main
 * window is handed the context and a pointer to the leave-without-saving flag, so both must
 * outlive it. The destructor destroys the window first, then unlocks and frees the context, then
 * ends the host services.
 */
#include "editor_app.h"

#include <QApplication>

#include "main_frame.h"
#include "zev/platform/c_buffer.h"

namespace zev::plwed {
namespace {

constexpr uint16_t kMessageNothingToCheck = 938;
constexpr uint16_t kMessageNotTriples = 941;
constexpr char kDefaultLanguage[] = "English(U.S.)";

// The program's instance, as the host's services keep it.
ZEVHMODULE Instance() {
  // Any fixed address serves as the handle; the static byte gives the same value on every call for
  // the whole run.
  static char instance;
  return reinterpret_cast<ZEVHMODULE>(&instance);
}

}  // namespace

EditorApp::EditorApp(const QStringList& arguments) {
  // words_ owns the argument strings and vector_ points into them, so words_ must not change after
  // this, or the pointers dangle.
  for (const QString& argument : arguments) words_.push_back(argument.toLocal8Bit().toStdString());
  for (std::string& word : words_) vector_.push_back(word.data());
  // The closing null ends the vector the way a C argument vector is ended.
  vector_.push_back(nullptr);

  UtlInitUtils(Instance());
  QDAMInit();
  SetupUtils(Instance(), nullptr);
  void* block = nullptr;
  // On failure context_ stays null and no frame is built, so Started() is false and Exec() returns
  // 1.
  if (UtlAlloc(&block, 0, sizeof(PlwContext), ZEV_REPORT) == 0) return;
  context_ = static_cast<PlwContext*>(block);
  ZORSetFontCharacteristics();
  RegisterProgressControl(Instance());
  context_->applicationInstance = Instance();
  ReadCommandLine();
  frame_ = std::make_unique<MainFrame>(context_, Instance(), &leaveWithoutSaving_);
  UtlRegisterZevHelp(Instance());
}

void EditorApp::ReadCommandLine() {
  context_->argumentCount = static_cast<uint16_t>(words_.size());
  context_->argumentVector = vector_.data();
  uint8_t given = 0;
  if (CheckCmdLine(context_->argumentCount, context_->argumentVector, context_, &given) == 0) {
    // The editor still opens; it closes when nothing can be prepared.
    return;
  }
  bool shown = false;
  // Either the markup switch or the files switch must be given; with files, the count must be a
  // multiple of three, so seven files leave 7 % 3 = 1 and show the second message.
  if ((given & (PLW_SWITCH_MARKUP | PLW_SWITCH_FILES)) == 0) {
    UtlError(kMessageNothingToCheck, ZEV_STYLE_OK, 0, nullptr, ZEV_KIND_ERROR);
    shown = true;
  } else if (context_->fileCount % 3 != 0) {
    UtlError(kMessageNotTriples, ZEV_STYLE_OK, 0, nullptr, ZEV_KIND_ERROR);
    shown = true;
  }
  if (shown) return;
  // Without a language switch the source language falls back to kDefaultLanguage, cut to fit the
  // buffer.
  if ((given & PLW_SWITCH_LANGUAGE) == 0)
    platform::CopyToBuffer(kDefaultLanguage, context_->sourceLanguage,
                           sizeof context_->sourceLanguage);
  // Files that another program holds are not worked on.
  if (PLWLockFileList(context_) == 0) {
    // stop is set only when the file list cannot be locked.
    context_->stop = 1;
    return;
  }
  PLWHandlers(Instance());
}

int EditorApp::Exec() {
  if (frame_ == nullptr) return 1;
  frame_->show();
  return QApplication::exec();
}

EditorApp::~EditorApp() {
  // The window goes first because it still uses the context freed below.
  frame_.reset();
  if (context_ != nullptr) {
    PLWUnLockFileList(context_);
    PLWFreeContext(context_);
    void* block = context_;
    UtlAlloc(&block, 0, 0, ZEV_NOMSG);
  }
  MorphTerminate();
  UtlTerminateUtils();
}

}  // namespace zev::plwed
