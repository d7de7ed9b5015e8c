/*
 * Runs work at once when there is no application or the caller is already on its thread; otherwise
 * it queues the work there and blocks until it ends.
 */
#include "gui_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace zev::plwed {

void RunOnGuiThread(const std::function<void()>& work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || QThread::currentThread() == app->thread()) {
    work();
    return;
  }
  QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
}

}  // namespace zev::plwed
