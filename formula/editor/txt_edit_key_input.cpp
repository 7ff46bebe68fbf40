// The completion popup over the QScintilla editor: Ctrl+J opens it on the
// word before the cursor; it follows the cursor while the user types and
// hands the row taken back into the text.
#include <Qsci/qsciscintilla.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScreen>

#include <cctype>

#include "common/dialogs/message_box.h"
#include "formula/editor/key_input.h"
#include "formula/editor/txt_edit_dlg.h"

namespace {

// The characters CKeyInput counts as a word's (plain ASCII only).
bool isWordByte(int c) { return c > 0 && c < 0x80 && (std::isalnum(c) || c == '.' || c == '?'); }

}  // namespace

QString CTxtEditDlg::wordBeforeCursor() const {
  const long pos = m_pEdit->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  long start = pos;
  while (start > 0 && isWordByte(int(m_pEdit->SendScintilla(QsciScintilla::SCI_GETCHARAT, start - 1)) & 0xFF))
    --start;
  QByteArray word;
  for (long p = start; p < pos; ++p)
    word += char(m_pEdit->SendScintilla(QsciScintilla::SCI_GETCHARAT, p));
  return QString::fromLatin1(word);
}

// Under the cursor's line, or above it where the screen ends first.
void CTxtEditDlg::placeKeyInput() {
  const long pos = m_pEdit->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  const int x = int(m_pEdit->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, pos));
  const int y = int(m_pEdit->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, pos));
  const int line = int(m_pEdit->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, pos));
  const int height = int(m_pEdit->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, line));
  QPoint at = m_pEdit->viewport()->mapToGlobal(QPoint(x + 5, y + height + 2));
  const QScreen* screen = m_pEdit->screen() ? m_pEdit->screen() : QGuiApplication::primaryScreen();
  if (screen && at.y() + m_pKeyInput->height() > screen->availableGeometry().bottom())
    at.ry() -= m_pKeyInput->height() + height + 4;
  m_pKeyInput->move(at);
}

void CTxtEditDlg::OnKeyInput() {
  if (m_bReadOnly || m_pEdit->isReadOnly()) {
    CMessageBox::message(this, QMessageBox::Information, tr("该公式不能被修改,您可以新建公式，引入该公式内容"),
                         tr("提示"), QMessageBox::Ok);
    return;
  }
  static const QRegularExpression separators(R"([ \t\r\n\[\]\(\)\{\}<>+\-*/%&|;:=,"])");
  m_pKeyInput->setWords(m_pEdit->text().split(separators, Qt::SkipEmptyParts));
  m_pKeyInput->SetWord(wordBeforeCursor());
  // QScintilla's own list would answer the same keys: it rests meanwhile.
  m_pEdit->cancelList();
  m_pEdit->setAutoCompletionSource(QsciScintilla::AcsNone);
  m_bKeyInputInEdit = true;
  placeKeyInput();
  m_pKeyInput->setAttribute(Qt::WA_ShowWithoutActivating);
  m_pKeyInput->show();
  m_pKeyInput->raise();
  activateWindow();
  m_pEdit->setFocus();
}

bool CTxtEditDlg::keyInputKey(const QKeyEvent* event) {
  if (!m_bKeyInputInEdit || !m_pKeyInput->isVisible()) return false;
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_PageUp:
      m_pKeyInput->OnKeyUp();
      return true;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
      m_pKeyInput->OnKeyDown();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
      acceptKeyInput();
      return true;
    case Qt::Key_Escape:
      m_pKeyInput->OnCancel();
      return true;
    default:
      return false;
  }
}

void CTxtEditDlg::followKeyInput() {
  if (!m_bKeyInputInEdit || !m_pKeyInput->isVisible()) return;
  const QString word = wordBeforeCursor();
  if (word.isEmpty()) {
    m_pKeyInput->OnCancel();
    return;
  }
  m_pKeyInput->SetWord(word);
  placeKeyInput();
}

// The typed word before the cursor becomes the row's word, as one undo
// step; should the text before the cursor no longer be the typed word,
// nothing is replaced.
void CTxtEditDlg::acceptKeyInput() {
  const int typed = m_pKeyInput->InputLength();
  const bool inPlace = wordBeforeCursor().size() == typed;
  m_pKeyInput->OnOk();
  if (!inPlace) return;
  const long pos = m_pEdit->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  m_pEdit->beginUndoAction();
  m_pEdit->SendScintilla(QsciScintilla::SCI_SETSEL, pos - typed, pos);
  m_pEdit->replaceSelectedText(m_pKeyInput->editText());
  m_pEdit->endUndoAction();
}
