// Pictures of the style editor for its documentation: the main window on a
// checked document, and the help window on the rule of the first finding.
// zevplwed_screenshots OUTDIR ARGUMENTS... (the editor's own arguments).
// scripts/screenshot-editor runs it under Xvfb on the bundled sample.
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

#include "command_ids.h"
#include "editor_app.h"
#include "help_window.h"
#include "main_frame.h"
#include "results_bar.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QStringList arguments = QApplication::arguments();
  if (arguments.size() < 3) {
    std::fprintf(stderr, "usage: zevplwed_screenshots OUTDIR /FILES=(...) ...\n");
    return 2;
  }
  QString out = arguments.takeAt(1);
  zev::plwed::EditorApp editor(arguments);
  zev::plwed::MainFrame* frame = editor.frame();
  if (frame == nullptr) return 1;
  frame->move(0, 0);
  frame->resize(1180, 760);
  frame->show();
  int status = 1;
  QTimer poll;
  int waited = 0;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    waited += 100;
    if (!frame->Prepared() && waited < 120000) return;
    poll.stop();
    if (!frame->Prepared()) {
      std::fprintf(stderr, "the editor did not get ready\n");
      QApplication::exit(1);
      return;
    }
    // The second finding of the list, as a writer has it in front of them.
    frame->action(zev::plwed::Command::NextProblem)->trigger();
    QTimer::singleShot(800, [&] {
      bool saved = frame->grab().save(QDir(out).filePath("editor-main.png"));
      frame->action(zev::plwed::Command::RuleHelp)->trigger();
      zev::plwed::HelpWindow* help = frame->helpWindow();
      help->move(640, 40);
      help->resize(560, 600);
      QTimer::singleShot(800, [&, help, saved] {
        bool helpSaved = help->grab().save(QDir(out).filePath("editor-help.png"));
        status = saved && helpSaved ? 0 : 1;
        frame->action(static_cast<zev::plwed::Command>(zev::plwed::Command::LeaveWithoutSaving))
            ->trigger();
        QApplication::exit(status);
      });
    });
  });
  poll.start(100);
  int result = QApplication::exec();
  return result != 0 ? result : status;
}
