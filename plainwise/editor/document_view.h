// The analysis document view: the working segmented file of the context as
// the writer reads and edits it. The library opens it (PLWVisualStart)
// through the view receiver the editor installs; the core services' refresh
// receiver has it drawn again, and their command receiver hands it the
// editor commands the document model leaves to its view (cut, copy, paste,
// undo, find ...).
//
// Each visible segment is one stretch of the view's text. Translatable
// segments can be edited in the full display style; an edit never crosses a
// segment's edge, and every change goes back into the segment at once.
#pragma once

#include <QFrame>
#include <QPlainTextEdit>

#include <vector>

#include "zev/plainwise/zevplw.h"
#include "zev/zevdll.h"

namespace zev::plwed {

class DocumentView : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit DocumentView(QWidget* parent);
  ~DocumentView() override;

  ZEVHWND handle() { return reinterpret_cast<ZEVHWND>(this); }
  static DocumentView* FromHandle(ZEVHWND window);
  // The view that shows the document, or null.
  static DocumentView* Showing(const ZEVBDOCUMENT* document);

  void Attach(ZEVBDOCUMENT* document);
  // Draws the document again: the text when its segments changed, then the
  // current segment and the marked text.
  void Refresh(ZEVBDOCUMENT* document);
  // An editor command that the document model hands to its view; 0 when
  // carried out.
  uint16_t Command(ZEVBDOCUMENT* document, uint16_t command);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  struct Stretch {
    uint32_t segment = 0;
    int start = 0;  // in the view's text
    int length = 0;
    bool editable = false;
    const char* text = nullptr;  // the segment's text when it was drawn
    uint16_t size = 0;
  };

  void Rebuild();
  bool SameText() const;
  // A background of one of the document colours over part of the text.
  QTextEdit::ExtraSelection Highlight(int start, int length, int color);
  void ShowCurrent();
  void NoteCursor();
  const Stretch* StretchAt(int position) const;
  // The editable stretch that holds the selection (or the cursor), when an
  // edit of `before` characters before and `after` after the cursor stays
  // inside it.
  const Stretch* EditableFor(int before, int after) const;
  void OnContentsChange(int position, int removed, int added);
  void Find();

  ZEVBDOCUMENT* document_ = nullptr;
  std::vector<Stretch> stretches_;
  uint16_t style_ = 0;
  bool rebuilding_ = false;
  bool writing_ = false;
  QString lastSearch_;
};

// The pane in the middle of the main window: the owner window of the
// context, which the library's document view fills (inside a thin edge).
class DocumentPane : public QFrame {
  Q_OBJECT

 public:
  explicit DocumentPane(QWidget* parent);
  ~DocumentPane() override;
  ZEVHWND handle() { return reinterpret_cast<ZEVHWND>(this); }
  DocumentView* view() const;
};

// Installs the receivers that make the library's windows these views while
// alive (only one set of receivers exists in a process).
class ViewReceivers {
 public:
  ViewReceivers();
  ~ViewReceivers();
  ViewReceivers(const ViewReceivers&) = delete;
  ViewReceivers& operator=(const ViewReceivers&) = delete;
};

}  // namespace zev::plwed
