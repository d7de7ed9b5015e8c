// The style editor as a whole: the host services and the analysis context
// from start-up to the end, the presenters and receivers, and the main
// window. Tests start it the way the program does, with its arguments.
#pragma once

#include <QStringList>

#include <memory>
#include <string>
#include <vector>

#include "document_view.h"
#include "qt_presenters.h"
#include "zev/plainwise/zevplw.h"

namespace zev::plwed {

class MainFrame;

class EditorApp {
 public:
  // The program's arguments, its name first (QCoreApplication::arguments).
  explicit EditorApp(const QStringList& arguments);
  ~EditorApp();
  EditorApp(const EditorApp&) = delete;
  EditorApp& operator=(const EditorApp&) = delete;

  // False when the editor could not start at all (no memory, no window).
  bool Started() const { return frame_ != nullptr; }
  MainFrame* frame() const { return frame_.get(); }
  PlwContext* context() const { return context_; }
  // Runs until the main window closes.
  int Exec();

 private:
  void ReadCommandLine();

  QtPresenters presenters_;
  ViewReceivers receivers_;
  std::vector<std::string> words_;
  std::vector<char*> vector_;
  PlwContext* context_ = nullptr;
  bool leaveWithoutSaving_ = false;
  std::unique_ptr<MainFrame> frame_;
};

}  // namespace zev::plwed
