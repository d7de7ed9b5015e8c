// The library's boxes and its analysis progress dialog as Qt shows them:
// QMessageBox for the platform's boxes, QProgressDialog for the progress
// dialog. Both may be asked for from any thread; they appear on the main one.
#pragma once

namespace zev::plwed {

// Installs both presenters while alive and puts the previous ones back.
class QtPresenters {
 public:
  QtPresenters();
  ~QtPresenters();
  QtPresenters(const QtPresenters&) = delete;
  QtPresenters& operator=(const QtPresenters&) = delete;
};

}  // namespace zev::plwed
