// zevplwed: the style editor. zevplwed /FILES=(document segmented results ...)
// [/MARKUP=name] [/PROFILE=p] [/DICT=file] [/TRM=file] [/SRCLNG=language]
#include <QApplication>
#include <QIcon>

#include "editor_app.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Plainwise Editor"));
  QApplication::setOrganizationName(QStringLiteral("Plainwise Editor"));
  QApplication::setQuitOnLastWindowClosed(true);
  zev::plwed::EditorApp editor(QApplication::arguments());
  return editor.Exec();
}
