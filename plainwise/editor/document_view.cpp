/*
 * Shows a segmented ZEVBDOCUMENT as one plain text, with one stretch per segment laid out in the
 * document's display style, and writes edits of translatable segments back into the document.
 * Rebuild lays the stretches out, SameText decides whether Refresh needs a rebuild, NoteCursor
 * feeds cursor moves into the document's current segment, offset and mark, and ShowCurrent goes
 * the other way. The key, input-method, paste and command handlers let an edit through only when
 * it stays inside one editable stretch, and OnContentsChange then replaces that segment's text.
 * Free functions registered by ViewReceivers route the library's callbacks to views and panes
 * found in static registries, acting only on the GUI thread.
 */
#include "document_view.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "host_text.h"

namespace zev::plwed {
namespace {

// This is the size of the token buffer handed to each TATagTokenize call. Longer text is tokenized
// over several rounds, each resuming at `rest`.
constexpr uint16_t kTokensPerRound = 146;

// Views add themselves here on construction and remove themselves on destruction. FromHandle and
// Showing search this list to map a handle or a document back to a live view.
std::vector<DocumentView*>& Views() {
  static std::vector<DocumentView*> views;
  return views;
}

// Reads entry `index` of the library's color table, keeping only the low 24 bits. For example,
// 0x12FF8000 becomes 0xFF8000. When there is no table, the result is black.
QColor ColorOf(int index) {
  const ZEVBCOLORS* colors = ZEVBGetColors();
  return colors != nullptr ? QColor::fromRgb(colors->rgb[index] & 0xFFFFFF) : QColor(Qt::black);
}

// These are the positions in the library's color table that ColorOf is given.
enum ColorIndex {
  kText,
  kTranslatable,
  kProtected,
  kTags,
  kCurrent,
  kMarked,
  kBackground,
  kMarkers
};

// Returns false when no application object exists yet.
bool OnGuiThread() {
  return QCoreApplication::instance() != nullptr &&
         QThread::currentThread() == QCoreApplication::instance()->thread();
}

// A piece of a segment as the style shows it.
struct Piece {
  std::string bytes;
  bool tag = false;
};

// The segment's text cut into text and tags (with their attributes).
std::vector<Piece> Pieces(const char* text, ZEVTAGTABLE* table) {
  std::vector<Piece> pieces;
  if (table == nullptr) {
    pieces.push_back({text, false});
    return pieces;
  }
  std::vector<ZEVTOKEN> tokens(kTokensPerRound);
  const char* rest = text;
  while (rest != nullptr && *rest != '\0') {
    const char* from = rest;
    if (TATagTokenize(from, table, tokens.data(), kTokensPerRound, &rest) != ZEV_NO_ERROR) {
      pieces.push_back({from, false});
      break;
    }
    for (const ZEVTOKEN& token : tokens) {
      if (token.id == ZEV_TOKEN_END) break;
      std::string bytes(token.text, token.length);
      bool tag = token.id != ZEV_TOKEN_TEXT;
      // Attribute tokens are those whose id is at least firstAttribute. They are glued to the tag
      // piece before them, so a tag and its attributes become one piece; for example, "<p"
      // followed by " id=a" becomes "<p id=a". An attribute with no tag before it starts its own
      // piece.
      if (tag && token.id >= static_cast<int16_t>(table->firstAttribute) && !pieces.empty() &&
          pieces.back().tag)
        pieces.back().bytes += bytes;
      else
        pieces.push_back({bytes, tag});
    }
  }
  return pieces;
}

// Byte offset in a segment's text of `characters` characters of its display.
uint32_t BytesOf(const QString& shown, int characters) {
  std::string bytes;
  ToAnsi(shown.left(characters), &bytes);
  return static_cast<uint32_t>(bytes.size());
}

}  // namespace

// Registers the view, uses the system fixed font and the library's colors, and ties document
// changes and cursor or selection moves to the handlers below. Drops are off, so text only arrives
// through the checked key, input-method and paste paths.
DocumentView::DocumentView(QWidget* parent) : QPlainTextEdit(parent) {
  Views().push_back(this);
  setObjectName(QStringLiteral("analysisDocument"));
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setAcceptDrops(false);
  setUndoRedoEnabled(true);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  setFont(font);
  QPalette colors = palette();
  colors.setColor(QPalette::Base, ColorOf(kBackground));
  colors.setColor(QPalette::Text, ColorOf(kText));
  setPalette(colors);
  connect(document(), &QTextDocument::contentsChange, this, &DocumentView::OnContentsChange);
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, &DocumentView::NoteCursor);
  connect(this, &QPlainTextEdit::selectionChanged, this, &DocumentView::NoteCursor);
}

// The document's window is cleared only when it still names this view, so a newer view's claim is
// kept.
DocumentView::~DocumentView() {
  auto& views = Views();
  views.erase(std::remove(views.begin(), views.end(), this), views.end());
  if (document_ != nullptr && document_->window == handle()) document_->window = nullptr;
}

DocumentView* DocumentView::FromHandle(ZEVHWND window) {
  for (DocumentView* view : Views())
    if (view->handle() == window) return view;
  return nullptr;
}

// A view matches either because it is attached to this document or because its handle is the
// document's window.
DocumentView* DocumentView::Showing(const ZEVBDOCUMENT* document) {
  if (document == nullptr) return nullptr;
  for (DocumentView* view : Views())
    if (view->document_ == document || view->handle() == document->window) return view;
  return nullptr;
}

// Each shown segment is compared by text pointer and size, not by content. The result is false
// when the style changed, when the stretch count differs, or when there are no stretches at all,
// so that an empty view is always rebuilt.
bool DocumentView::SameText() const {
  if (document_->displayStyle != style_) return false;
  std::size_t k = 0;
  for (uint32_t n = 1; n <= document_->segmentCount; ++n) {
    const ZEVBSEGMENT* segment = ZEVBGetSeg(document_, n);
    if (segment == nullptr || segment->text == nullptr) continue;
    if (k < stretches_.size() && stretches_[k].segment == n) {
      if (stretches_[k].text != segment->text || stretches_[k].size != segment->size) return false;
      ++k;
    }
  }
  return k == stretches_.size() && !stretches_.empty();
}

// Clearing the stretches makes SameText false, so the next Refresh rebuilds the text.
void DocumentView::Attach(ZEVBDOCUMENT* document) {
  document_ = document;
  stretches_.clear();
}

void DocumentView::Refresh(ZEVBDOCUMENT* document) {
  if (document != nullptr) document_ = document;
  // writing_ is set while OnContentsChange hands an edit to the library, so a refresh triggered by
  // that hand-off does not rebuild the text being typed in.
  if (writing_ || document_ == nullptr) return;
  if (!SameText()) Rebuild();
  ShowCurrent();
}

// rebuilding_ silences OnContentsChange and NoteCursor while the text is replaced. Each segment
// that has text gets a stretch starting at the running position, with a length counted in the
// characters actually shown. For example, shown lengths 5, 0 and 7 give starts 0, 5 and 5.
void DocumentView::Rebuild() {
  rebuilding_ = true;
  stretches_.clear();
  style_ = document_->displayStyle;
  clear();
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  QTextCharFormat plain, translatable, protectedText, tag, marker;
  translatable.setForeground(ColorOf(kTranslatable));
  protectedText.setForeground(ColorOf(kProtected));
  tag.setForeground(ColorOf(kTags));
  marker.setForeground(ColorOf(kMarkers));
  int position = 0;
  for (uint32_t n = 1; n <= document_->segmentCount; ++n) {
    const ZEVBSEGMENT* segment = ZEVBGetSeg(document_, n);
    if (segment == nullptr || segment->text == nullptr) continue;
    // A segment that is joined but does not start the join is treated as not translatable, so it
    // is never editable and is shown with the protected colour.
    bool joinedAway =
        (segment->flags & ZEVB_SEG_JOINED) != 0 && (segment->flags & ZEVB_SEG_JOIN_START) == 0;
    bool translatableSegment = segment->kind == ZEVB_KIND_TRANSLATABLE && !joinedAway;
    Stretch stretch;
    stretch.segment = n;
    stretch.start = position;
    stretch.text = segment->text;
    stretch.size = segment->size;
    stretch.editable = translatableSegment && style_ == ZEVB_STYLE_FULL;
    QString shown;
    // In the protected-markers style, a protected segment shows as markerTexts[1] in the marker
    // colour. In the hidden and text-only styles it shows nothing, so its stretch has length 0.
    if (!translatableSegment && style_ == ZEVB_STYLE_PROTECTED_MARKERS) {
      shown = QString::fromLatin1(document_->markerTexts[1]);
      cursor.insertText(shown, marker);
    } else if (!translatableSegment &&
               (style_ == ZEVB_STYLE_PROTECTED_HIDDEN || style_ == ZEVB_STYLE_TEXT_ONLY)) {
      // not shown
    } else {
      const QTextCharFormat& body = translatableSegment ? translatable : protectedText;
      for (const Piece& piece : Pieces(segment->text, document_->tagTable)) {
        QString text = FromAnsi(piece.bytes);
        if (piece.tag) {
          // A tag shows as markerTexts[0] in the tag-markers style, as its own text in the full
          // and protected styles, and is dropped otherwise. Dropping it also clears `text`, so it
          // adds nothing to the stretch length.
          if (style_ == ZEVB_STYLE_TAG_MARKERS) {
            text = QString::fromLatin1(document_->markerTexts[0]);
            cursor.insertText(text, marker);
          } else if (style_ == ZEVB_STYLE_FULL || style_ == ZEVB_STYLE_PROTECTED_MARKERS ||
                     style_ == ZEVB_STYLE_PROTECTED_HIDDEN) {
            cursor.insertText(text, tag);
          } else {
            text.clear();
          }
        } else {
          cursor.insertText(text, body);
        }
        shown += text;
      }
    }
    stretch.length = static_cast<int>(shown.size());
    position += stretch.length;
    stretches_.push_back(stretch);
  }
  cursor.endEditBlock();
  // The undo history is cleared, so undo cannot bring back text from an earlier layout.
  document()->clearUndoRedoStacks();
  setReadOnly(style_ != ZEVB_STYLE_FULL);
  rebuilding_ = false;
}

// The first stretch whose range holds the position wins. A zero-length stretch never matches the
// range check.
const DocumentView::Stretch* DocumentView::StretchAt(int position) const {
  for (const Stretch& stretch : stretches_)
    if (position >= stretch.start && position < stretch.start + stretch.length) return &stretch;
  // The end of the last stretch belongs to it.
  if (!stretches_.empty() && position == stretches_.back().start + stretches_.back().length)
    return &stretches_.back();
  return nullptr;
}

// The returned selection covers characters from start to start + length, with the background taken
// from color table entry `color`.
QTextEdit::ExtraSelection DocumentView::Highlight(int start, int length, int color) {
  QTextEdit::ExtraSelection highlight;
  highlight.format.setBackground(ColorOf(color));
  highlight.cursor = QTextCursor(document());
  highlight.cursor.setPosition(start);
  highlight.cursor.setPosition(start + length, QTextCursor::KeepAnchor);
  return highlight;
}

// Highlights the current segment's whole stretch; if several match, the last one wins. For an
// editable stretch, the byte offset and mark are clamped to the text and converted to view
// characters. For example, offset 10 with mark 5 on an 8-byte text gives from 8, to 8, and length
// 0, so only the cursor moves.
void DocumentView::ShowCurrent() {
  if (document_ == nullptr) return;
  QList<QTextEdit::ExtraSelection> marks;
  const Stretch* current = nullptr;
  for (const Stretch& stretch : stretches_)
    if (stretch.segment == document_->currentSegment) current = &stretch;
  if (current == nullptr) {
    setExtraSelections(marks);
    return;
  }
  marks.append(Highlight(current->start, current->length, kCurrent));
  int start = current->start, length = 0;
  if (current->editable) {
    // Byte offsets of the segment's text to characters of the view.
    const char* text = current->text;
    std::size_t size = std::strlen(text);
    std::size_t from = std::min<std::size_t>(document_->currentOffset, size);
    std::size_t to = std::min<std::size_t>(from + document_->markLength, size);
    start += static_cast<int>(FromAnsi(std::string_view(text, from)).size());
    length = static_cast<int>(FromAnsi(std::string_view(text + from, to - from)).size());
  }
  if (length > 0) {
    marks.append(Highlight(start, length, kMarked));
  }
  setExtraSelections(marks);
  // The cursor is moved under the rebuilding_ guard so that NoteCursor does not write this same
  // position back into the document.
  rebuilding_ = true;
  QTextCursor cursor(document());
  cursor.setPosition(start);
  if (length > 0) cursor.setPosition(start + length, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  rebuilding_ = false;
  centerCursor();
}

// Maps the selection start to its stretch. An editable stretch gets byte offsets; for example,
// characters 4 to 7 of "abc defg" in a single-byte code page give offset 4 and mark 3. A protected
// stretch gets offset 0, and a mark of 1 when anything is selected.
void DocumentView::NoteCursor() {
  if (rebuilding_ || document_ == nullptr) return;
  QTextCursor cursor = textCursor();
  const Stretch* stretch = StretchAt(cursor.selectionStart());
  if (stretch == nullptr) return;
  QString shown = document()->toPlainText().mid(stretch->start, stretch->length);
  int from = cursor.selectionStart() - stretch->start;
  // The end is clamped to the stretch, so a selection running into the next segment marks only up
  // to the end of this one.
  int to = std::min(cursor.selectionEnd() - stretch->start, stretch->length);
  bool changedSegment = document_->currentSegment != stretch->segment;
  document_->currentSegment = stretch->segment;
  if (stretch->editable) {
    document_->currentOffset = BytesOf(shown, from);
    document_->markLength = BytesOf(shown, to) - document_->currentOffset;
  } else {
    document_->currentOffset = 0;
    document_->markLength = cursor.hasSelection() ? 1 : 0;
  }
  // The highlight is redrawn only when the current segment changes. The redraw drops any
  // marked-text highlight that ShowCurrent drew.
  if (changedSegment) {
    setExtraSelections({Highlight(stretch->start, stretch->length, kCurrent)});
  }
}

// The region checked is the selection, or, with no selection, the cursor widened by the characters
// a Backspace or Delete would remove. It must lie wholly inside one editable stretch. For example,
// a Backspace at a stretch's start reaches start - 1 and gets null.
const DocumentView::Stretch* DocumentView::EditableFor(int before, int after) const {
  if (isReadOnly()) return nullptr;
  QTextCursor cursor = textCursor();
  int from = cursor.selectionStart(), to = cursor.selectionEnd();
  if (!cursor.hasSelection()) {
    from -= before;
    to += after;
  }
  for (const Stretch& stretch : stretches_) {
    if (!stretch.editable) continue;
    if (from >= stretch.start && to <= stretch.start + stretch.length) return &stretch;
  }
  return nullptr;
}

// Finds the editable stretch that holds the change, adjusts its length, and shifts every later
// stretch by the difference. For example, stretches at 0 (length 5) and 5 (length 7) with 2
// characters typed at 3 become lengths 7 and 7, with the second starting at 7.
void DocumentView::OnContentsChange(int position, int removed, int added) {
  if (rebuilding_ || document_ == nullptr) return;
  Stretch* changed = nullptr;
  for (Stretch& stretch : stretches_) {
    if (changed != nullptr) {
      stretch.start += added - removed;
    } else if (stretch.editable && position >= stretch.start &&
               position + removed <= stretch.start + stretch.length) {
      changed = &stretch;
      stretch.length += added - removed;
    }
  }
  if (changed == nullptr) return;
  QTextCursor range(document());
  range.setPosition(changed->start);
  range.setPosition(changed->start + changed->length, QTextCursor::KeepAnchor);
  QString text = range.selectedText();
  // Qt keeps line breaks as these separators. They are turned back into '\n' before the text
  // becomes segment bytes.
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  std::string bytes;
  if (!ToAnsi(text, &bytes)) return;  // refused before it was typed
  writing_ = true;
  ZEVBReplaceSeg(document_, changed->segment, bytes.c_str());
  writing_ = false;
  // The stored pointer and size are updated to the replaced segment's, so SameText still matches
  // and the next Refresh does not rebuild the text.
  if (const ZEVBSEGMENT* segment = ZEVBGetSeg(document_, changed->segment)) {
    changed->text = segment->text;
    changed->size = segment->size;
  }
}

// Passing keys go straight through: any key in a read-only view, plus copy, select all, undo and
// redo. Editing keys must pass EditableFor with the extent they affect. Ctrl+Backspace and
// Ctrl+Delete are always refused with a beep, and typed text must also convert to host bytes.
void DocumentView::keyPressEvent(QKeyEvent* event) {
  if (isReadOnly() || event->matches(QKeySequence::Copy) ||
      event->matches(QKeySequence::SelectAll)) {
    QPlainTextEdit::keyPressEvent(event);
    return;
  }
  if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
    QPlainTextEdit::keyPressEvent(event);
    return;
  }
  bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
  int key = event->key();
  const Stretch* target = nullptr;
  if (key == Qt::Key_Backspace) {
    target = ctrl ? nullptr : EditableFor(1, 0);
  } else if (key == Qt::Key_Delete) {
    target = ctrl ? nullptr : EditableFor(0, 1);
  } else if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste)) {
    target = EditableFor(0, 0);
  } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    target = EditableFor(0, 0);
  } else if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
    std::string bytes;
    target = ToAnsi(event->text(), &bytes) ? EditableFor(0, 0) : nullptr;
  } else {
    QPlainTextEdit::keyPressEvent(event);  // a move
    return;
  }
  if (target == nullptr) {
    QApplication::beep();
    return;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Return and Enter are turned into a '\n' inserted at the cursor, rather than being left to
    // the base class.
    textCursor().insertText(QStringLiteral("\n"));
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

// Only a committed string is checked, against both an editable stretch and conversion to host
// bytes. Composition in progress passes through.
void DocumentView::inputMethodEvent(QInputMethodEvent* event) {
  std::string bytes;
  if (!event->commitString().isEmpty() &&
      (EditableFor(0, 0) == nullptr || !ToAnsi(event->commitString(), &bytes))) {
    event->ignore();
    return;
  }
  QPlainTextEdit::inputMethodEvent(event);
}

bool DocumentView::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasText() && EditableFor(0, 0) != nullptr;
}

void DocumentView::insertFromMimeData(const QMimeData* source) {
  std::string bytes;
  if (!source->hasText() || EditableFor(0, 0) == nullptr || !ToAnsi(source->text(), &bytes)) {
    QApplication::beep();
    return;
  }
  textCursor().insertText(source->text());
}

// The frame's menu named "editMenu" is shown when there is one. Otherwise the default menu is
// used.
void DocumentView::contextMenuEvent(QContextMenuEvent* event) {
  // The frame's Edit menu knows which commands apply.
  if (QWidget* frame = window()) {
    if (auto* edit = frame->findChild<QMenu*>(QStringLiteral("editMenu"))) {
      edit->exec(event->globalPos());
      return;
    }
  }
  QPlainTextEdit::contextMenuEvent(event);
}

// Searches forward from the cursor, and on a miss searches once more from the start. The last
// search text is offered as the default next time.
void DocumentView::Find() {
  bool ok = false;
  QString text = QInputDialog::getText(this, QStringLiteral("Find"), QStringLiteral("Find text:"),
                                       QLineEdit::Normal, lastSearch_, &ok);
  if (!ok || text.isEmpty()) return;
  lastSearch_ = text;
  QTextCursor hit = document()->find(text, textCursor());
  if (hit.isNull()) hit = document()->find(text, 0);
  if (hit.isNull()) {
    QApplication::beep();
    return;
  }
  setTextCursor(hit);
}

// Returns 0 when the command was handled and 1 when it was refused or is unknown. Copy, paste,
// undo and redo go through unchecked here; a paste is still checked in insertFromMimeData.
uint16_t DocumentView::Command(ZEVBDOCUMENT* document, uint16_t command) {
  if (document != nullptr) document_ = document;
  QTextCursor cursor = textCursor();
  switch (command) {
    case ZEVB_CMD_CUT:
      if (EditableFor(0, 0) == nullptr || !cursor.hasSelection()) return 1;
      cut();
      return 0;
    case ZEVB_CMD_COPY:
      copy();
      return 0;
    case ZEVB_CMD_PASTE:
      paste();
      return 0;
    case ZEVB_CMD_UNDO:
      undo();
      return 0;
    case ZEVB_CMD_REDO:
      redo();
      return 0;
    case ZEVB_CMD_FIND:
      Find();
      return 0;
    case ZEVB_CMD_SELECT_ALL:
      selectAll();
      return 0;
    case ZEVB_CMD_SELECT_SEGMENT:
      if (const Stretch* stretch = StretchAt(cursor.position())) {
        cursor.setPosition(stretch->start);
        cursor.setPosition(stretch->start + stretch->length, QTextCursor::KeepAnchor);
        setTextCursor(cursor);
      }
      return 0;
    case ZEVB_CMD_DELETE:
      // With no selection, a delete removes the next character, so that character must lie in the
      // same editable stretch.
      if (EditableFor(0, cursor.hasSelection() ? 0 : 1) == nullptr) return 1;
      if (cursor.hasSelection())
        cursor.removeSelectedText();
      else
        cursor.deleteChar();
      return 0;
    case ZEVB_CMD_SPLIT_LINE:
      if (EditableFor(0, 0) == nullptr) return 1;
      cursor.insertText(QStringLiteral("\n"));
      return 0;
    case ZEVB_CMD_JOIN_LINES: {
      // The cursor goes to the end of the line before the check, so it stays there even when the
      // join is refused. The deleted character is the line break that follows.
      cursor.movePosition(QTextCursor::EndOfBlock);
      setTextCursor(cursor);
      if (EditableFor(0, 1) == nullptr) return 1;
      cursor.deleteChar();
      return 0;
    }
    case ZEVB_CMD_FONT: {
      bool ok = false;
      QFont chosen = QFontDialog::getFont(&ok, font(), this, QStringLiteral("Document font"));
      if (ok) setFont(chosen);
      return 0;
    }
    case ZEVB_CMD_PAGE_UP:
      verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
      return 0;
    case ZEVB_CMD_PAGE_DOWN:
      verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
      return 0;
    default:
      return 1;
  }
}

// ------------------------------------------------------------- receivers

namespace {

// Panes add themselves here. OpenView and Redraw act only on an owner handle found in this list
// before treating it as a widget.
std::vector<QWidget*>& Owners() {
  static std::vector<QWidget*> owners;
  return owners;
}

// Runs pending Qt events, but only when called on the GUI thread.
void Dispatch(void*) {
  if (OnGuiThread()) QCoreApplication::processEvents();
}

// The view is found by document first, then by window handle. When neither is found, the result is
// ZEV_ERROR_INVALID_FUNCTION.
uint16_t ViewCommand(void*, ZEVHWND window, ZEVBDOCUMENT* document, uint16_t command) {
  if (!OnGuiThread()) return ZEV_ERROR_INVALID_FUNCTION;
  DocumentView* view = DocumentView::Showing(document);
  if (view == nullptr) view = DocumentView::FromHandle(window);
  return view != nullptr ? view->Command(document, command) : ZEV_ERROR_INVALID_FUNCTION;
}

void ViewRefresh(void*, ZEVBDOCUMENT* document) {
  // A worker thread may change the document (an analysis run); the frame
  // draws it again when the run is over.
  if (!OnGuiThread()) return;
  if (DocumentView* view = DocumentView::Showing(document)) view->Refresh(document);
}

// The library's analysis document window is this view, in the pane that
// owns the context.
ZEVHWND OpenView(void*, PlwContext* plw, ZEVHWND owner, const char* title) {
  if (!OnGuiThread() || plw == nullptr) return nullptr;
  auto* pane = reinterpret_cast<QWidget*>(owner);
  auto& owners = Owners();
  // An owner handle that is not a registered pane gets no view.
  if (std::find(owners.begin(), owners.end(), pane) == owners.end()) return nullptr;
  auto* view = new DocumentView(pane);
  if (pane->layout() != nullptr) pane->layout()->addWidget(view);
  view->setWindowTitle(FromHostText(title != nullptr ? title : ""));
  view->Attach(&plw->document);
  view->show();
  // The view is parented to the pane and added to the pane's layout. The handle returned is what
  // CloseView and Focus later look up.
  return view->handle();
}

void CloseView(void*, PlwContext*, ZEVHWND window) {
  // Deleting the view unregisters it through its destructor. An unknown handle makes this delete a
  // null pointer, which does nothing.
  if (OnGuiThread()) delete DocumentView::FromHandle(window);
}

// A zero `on` turns off the pane's updates. Any other value turns them back on, refreshes the
// pane's own view against the document it already holds, and repaints the pane.
void Redraw(void*, ZEVHWND owner, int32_t on) {
  if (!OnGuiThread()) return;
  auto* pane = reinterpret_cast<QWidget*>(owner);
  auto& owners = Owners();
  if (std::find(owners.begin(), owners.end(), pane) == owners.end()) return;
  pane->setUpdatesEnabled(on != 0);
  if (on == 0) return;
  if (auto* view = pane->findChild<DocumentView*>(QString(), Qt::FindDirectChildrenOnly))
    view->Refresh(nullptr);
  pane->update();
}

// Only the document title string is supplied. snprintf cuts it to fit `size`, and any other id
// returns 0.
int32_t LoadString(void*, ZEVHMODULE, uint16_t id, char* buffer, uint16_t size) {
  if (id != PLW_DOCUMENT_TITLE_STRING || buffer == nullptr || size == 0) return 0;
  std::snprintf(buffer, size, "%s", "Document");
  return 1;
}

void Focus(void*, ZEVHWND window) {
  if (!OnGuiThread()) return;
  if (DocumentView* view = DocumentView::FromHandle(window)) view->setFocus();
}

// Reports the cell size from the system fixed font, not from a font chosen with the font command.
// The width is that of 'M', the height is the line height, and both are cut to 16 bits.
void Cell(void*, uint16_t* width, uint16_t* height) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  QFontMetrics metrics(font);
  *width = static_cast<uint16_t>(metrics.horizontalAdvance(QLatin1Char('M')));
  *height = static_cast<uint16_t>(metrics.height());
}

}  // namespace

DocumentPane::DocumentPane(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("documentPane"));
  setFrameShape(QFrame::NoFrame);
  // The view keeps a thin edge of the pane around it.
  auto* layout = new QVBoxLayout(this);
  // The margins are 1 on the left and top, 3 on the right, and 5 on the bottom.
  layout->setContentsMargins(1, 1, 3, 5);
  Owners().push_back(this);
}

DocumentPane::~DocumentPane() {
  auto& owners = Owners();
  owners.erase(std::remove(owners.begin(), owners.end(), this), owners.end());
}

// Returns the first direct child view, or null when the pane has none.
DocumentView* DocumentPane::view() const {
  return findChild<DocumentView*>(QString(), Qt::FindDirectChildrenOnly);
}

// Registers the general callbacks first, then the view callbacks. The destructor clears them in
// the reverse order, so the callbacks stay registered exactly as long as this object lives.
ViewReceivers::ViewReceivers() {
  ZEVRECEIVERS receivers{};
  receivers.dispatch = Dispatch;
  receivers.command = ViewCommand;
  receivers.refresh = ViewRefresh;
  receivers.cell = Cell;
  ZevSetReceivers(&receivers);
  PLWVIEWRECEIVER view{};
  view.open = OpenView;
  view.close = CloseView;
  view.redraw = Redraw;
  view.loadString = LoadString;
  view.focus = Focus;
  PLWSetViewReceiver(&view);
}

ViewReceivers::~ViewReceivers() {
  PLWSetViewReceiver(nullptr);
  ZevSetReceivers(nullptr);
}

}  // namespace zev::plwed
