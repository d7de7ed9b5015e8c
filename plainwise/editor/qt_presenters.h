// The library's boxes and its analysis progress dialog as Qt shows them:
// QMessageBox for the platform's boxes, QProgressDialog for the progress
// dialog. Both may be asked for from any thread; they appear on the main one.
#pragma once

#include "zev/platform/message_box.h"

namespace zev::plwed {

// Installs both presenters while alive and puts the previous ones back; a
// box presenter installed before stays in place.
class QtPresenters {
 public:
  QtPresenters();
  ~QtPresenters();
  QtPresenters(const QtPresenters&) = delete;
  QtPresenters& operator=(const QtPresenters&) = delete;

 private:
  platform::BoxPresenter previousBoxes_;
};

}  // namespace zev::plwed
