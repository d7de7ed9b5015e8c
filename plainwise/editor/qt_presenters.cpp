/*
 * Shows the library's message boxes and its analysis progress dialog with Qt, doing the Qt work
 * inside RunOnGuiThread. A box maps the platform's icon, buttons and default answer to a
 * QMessageBox, and maps the button pressed back to a BoxAnswer. RunProgress runs a nested event
 * loop while the dialog is up. The other progress callbacks find that run through the
 * PLWPROGRESS's presenterData and change its text, timer and queued events, until EndProgress ends
 * the loop with the run's result.
 */
#include "qt_presenters.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>

#include "gui_thread.h"
#include "host_text.h"
#include "zev/plainwise/zevplw.h"
#include "zev/platform/message_box.h"

namespace zev::plwed {
namespace {

using platform::Box;
using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;

QMessageBox::StandardButton ButtonOf(BoxAnswer answer) {
  switch (answer) {
    case BoxAnswer::Cancel:
      return QMessageBox::Cancel;
    case BoxAnswer::Retry:
      return QMessageBox::Retry;
    case BoxAnswer::Yes:
      return QMessageBox::Yes;
    case BoxAnswer::No:
      return QMessageBox::No;
    case BoxAnswer::Ok:
      break;
  }
  return QMessageBox::Ok;
}

QMessageBox::StandardButtons ButtonsOf(BoxButtons buttons) {
  switch (buttons) {
    case BoxButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case BoxButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case BoxButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case BoxButtons::RetryCancel:
      return QMessageBox::Retry | QMessageBox::Cancel;
    case BoxButtons::Ok:
      break;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Error:
      return QMessageBox::Critical;
    case BoxIcon::Warning:
      return QMessageBox::Warning;
    case BoxIcon::Question:
      return QMessageBox::Question;
    case BoxIcon::Information:
      return QMessageBox::Information;
    case BoxIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// exec returns the StandardButton pressed; any value not listed, Ok among them, is read as Ok.
BoxAnswer AnswerOf(int button) {
  switch (button) {
    case QMessageBox::Cancel:
      return BoxAnswer::Cancel;
    case QMessageBox::Retry:
      return BoxAnswer::Retry;
    case QMessageBox::Yes:
      return BoxAnswer::Yes;
    case QMessageBox::No:
      return BoxAnswer::No;
    default:
      return BoxAnswer::Ok;
  }
}

BoxAnswer ShowMessageBox(const Box& box) {
  // The answer stays the box's default unless the dialog's result replaces it.
  BoxAnswer answer = box.defaultAnswer;
  RunOnGuiThread([&] {
    // The texts are in the ANSI code page of the documents.
    QMessageBox dialog(IconOf(box.icon), FromHostText(box.title), FromHostText(box.text),
                       ButtonsOf(box.buttons), QApplication::activeWindow());
    dialog.setDefaultButton(ButtonOf(box.defaultAnswer));
    // Closing the box with its title bar or Escape gives the safe answer.
    if (QAbstractButton* escape = dialog.button(ButtonOf(BoxAnswer::Cancel)))
      dialog.setEscapeButton(escape);
    else if (QAbstractButton* no = dialog.button(ButtonOf(BoxAnswer::No)))
      dialog.setEscapeButton(no);
    answer = AnswerOf(dialog.exec());
  });
  return answer;
}

// One open progress dialog.
struct ProgressRun {
  // QPointer turns null once the dialog is deleted, and the callbacks check it before use.
  QPointer<QProgressDialog> dialog;
  QTimer* timer = nullptr;
  QEventLoop loop;
  QString document;
  // The last text for any control other than the document; Show trims it.
  QString dots;
  int32_t value = 0;

  void Show() {
    if (dialog != nullptr)
      dialog->setLabelText(QStringLiteral("Checking %1\n%2").arg(document, dots.trimmed()));
  }
};

ProgressRun* RunOf(PLWPROGRESS* dialog) {
  return static_cast<ProgressRun*>(dialog->presenterData);
}

int32_t RunProgress(void*, PLWPROGRESS* face, ZEVHWND) {
  int32_t value = -1;
  RunOnGuiThread([&] {
    ProgressRun run;
    auto* dialog = new QProgressDialog(QApplication::activeWindow());
    run.dialog = dialog;
    dialog->setWindowTitle(QStringLiteral("Analysis"));
    dialog->setCancelButtonText(QStringLiteral("Cancel"));
    // A range of 0 to 0 shows a busy indicator instead of a percentage.
    dialog->setRange(0, 0);
    dialog->setMinimumDuration(0);
    // Without auto close and reset the dialog stays until the run deletes it.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setMinimumWidth(420);
    run.timer = new QTimer(dialog);
    // While SetProgressTimer has it running, each timeout becomes a PLW_PROGRESS_TIMER event for
    // the library.
    QObject::connect(run.timer, &QTimer::timeout,
                     [face] { PLWProgressEvent(face, PLW_PROGRESS_TIMER, 0); });
    QObject::connect(dialog, &QProgressDialog::canceled, [face, &run] {
      PLWProgressEvent(face, PLW_PROGRESS_CANCEL, 0);
      // QProgressDialog hides itself on Cancel; the run goes on when the
      // writer answered that it should.
      PlwContext* context = face->context;
      // continueWord is read through std::atomic_ref, so this read is atomic.
      if (run.dialog != nullptr && std::atomic_ref<int32_t>(context->continueWord).load() != 0)
        run.dialog->show();
    });
    // From here the other callbacks find the run; it is reset before the dialog is deleted, so
    // calls after the loop return at once.
    face->presenterData = &run;
    run.Show();
    dialog->show();
    PLWProgressEvent(face, PLW_PROGRESS_CREATE, 0);
    // Blocks here, still handling events, until EndProgress calls loop.exit with the run's result.
    value = run.loop.exec();
    face->presenterData = nullptr;
    // Deleting the dialog drops whatever was still posted to it.
    delete run.dialog;
  });
  return value;
}

void SetProgressText(void*, PLWPROGRESS* face, uint16_t control, const char* text) {
  ProgressRun* run = RunOf(face);
  if (run == nullptr) return;
  QString value = FromHostText(text);
  // PLW_PROGRESS_DOCUMENT sets the first line; any other control sets the second.
  if (control == PLW_PROGRESS_DOCUMENT)
    run->document = value;
  else
    run->dots = value;
  run->Show();
}

void SetProgressTimer(void*, PLWPROGRESS* face, uint32_t milliseconds) {
  ProgressRun* run = RunOf(face);
  if (run == nullptr) return;
  // Zero stops the timer; any other value starts it with that period in milliseconds.
  if (milliseconds == 0)
    run->timer->stop();
  else
    run->timer->start(static_cast<int>(milliseconds));
}

void PostProgress(void*, PLWPROGRESS* face, uint32_t message, intptr_t value) {
  ProgressRun* run = RunOf(face);
  if (run == nullptr || run->dialog == nullptr) return;
  // Queued to the dialog's thread, so the library handles the event later from the event loop, not
  // inside this call.
  QMetaObject::invokeMethod(
      run->dialog.data(), [face, message, value] { PLWProgressEvent(face, message, value); },
      Qt::QueuedConnection);
}

void EndProgress(void*, PLWPROGRESS* face, int32_t value) {
  ProgressRun* run = RunOf(face);
  if (run == nullptr) return;
  // Stopped first so no timer event follows the end of the run.
  run->timer->stop();
  run->loop.exit(value);
}

}  // namespace

QtPresenters::QtPresenters() {
  // A presenter that the embedding program installed first (a test's
  // recorder) stays.
  previousBoxes_ = platform::SetBoxPresenter(ShowMessageBox);
  // SetBoxPresenter returns the presenter it replaced; when there was one it goes straight back,
  // so ShowMessageBox stays only when none was set.
  if (previousBoxes_) platform::SetBoxPresenter(previousBoxes_);
  PLWPROGRESSPRESENTER presenter{nullptr,          RunProgress,  SetProgressText,
                                 SetProgressTimer, PostProgress, EndProgress};
  PLWSetProgressPresenter(&presenter);
}

QtPresenters::~QtPresenters() {
  PLWSetProgressPresenter(nullptr);
  // When no box presenter was installed before, previousBoxes_ is empty, and that state comes
  // back.
  platform::SetBoxPresenter(previousBoxes_);
}

}  // namespace zev::plwed
