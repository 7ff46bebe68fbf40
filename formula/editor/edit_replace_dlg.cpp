#include "formula/editor/edit_replace_dlg.h"

#include <Qsci/qsciscintilla.h>

#include <vector>

CEditReplaceDlg::CEditReplaceDlg(QWidget* parent, QsciScintilla* edit) : QDialog(parent), m_pEdit(edit) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  ui.setupUi(this);
  ui.radioButton_file->setChecked(true);
  connect(ui.pushButton_cancel, &QPushButton::clicked, this, &CEditReplaceDlg::OnCancel);
  connect(ui.pushButton_findNext, &QPushButton::clicked, this, &CEditReplaceDlg::OnOk);
  connect(ui.pushButton_replace, &QPushButton::clicked, this, &CEditReplaceDlg::OnReplace);
  connect(ui.pushButton_replaceAll, &QPushButton::clicked, this, &CEditReplaceDlg::OnReplaceAll);
}

CEditReplaceDlg::~CEditReplaceDlg() = default;

bool CEditReplaceDlg::startSearch() {
  if (!m_pEdit) return false;
  const QString text = ui.lineEdit_find->text();
  const bool cs = ui.checkBox_caseinsensitive->isChecked();
  const bool wo = ui.checkBox_allMatch->isChecked();
  if (ui.radioButton_selsection->isChecked())
    return m_pEdit->findFirstInSelection(text, false, cs, wo, true, true, false);
  return m_pEdit->findFirst(text, false, cs, wo, true, true, -1, -1, true, false);
}

void CEditReplaceDlg::OnOk() { startSearch(); }

void CEditReplaceDlg::OnCancel() { reject(); }

void CEditReplaceDlg::OnReplace() {
  if (!m_pEdit) return;
  m_pEdit->replace(ui.lineEdit_replace->text());
  m_pEdit->findNext();
}

namespace {

// Byte ranges of the text this command put in, kept in current positions.
struct Inserted {
  long from, to;
};

long selectionStart(QsciScintilla* edit) { return edit->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART); }
long selectionEnd(QsciScintilla* edit) { return edit->SendScintilla(QsciScintilla::SCI_GETSELECTIONEND); }
long textLength(QsciScintilla* edit) { return edit->SendScintilla(QsciScintilla::SCI_GETLENGTH); }

}  // namespace

void CEditReplaceDlg::OnReplaceAll() {
  if (!startSearch()) return;
  const QString replacement = ui.lineEdit_replace->text();
  std::vector<Inserted> inserted;
  long start = selectionStart(m_pEdit);  // where the first match began
  long previous = -1;
  bool wrapped = false;
  do {
    const long from = selectionStart(m_pEdit);
    const long to = selectionEnd(m_pEdit);
    if (previous >= 0 && from <= previous) wrapped = true;
    if (wrapped && from >= start) break;
    bool ours = false;
    for (const Inserted& range : inserted)
      if (from < range.to && to > range.from) ours = true;
    if (ours) break;
    const long before = textLength(m_pEdit);
    m_pEdit->replace(replacement);
    const long grown = textLength(m_pEdit) - before;
    const long length = (to - from) + grown;
    for (Inserted& range : inserted)
      if (range.from >= from) range.from += grown, range.to += grown;
    if (start > from) start += grown;
    inserted.push_back({from, from + length});
    previous = from;
  } while (m_pEdit->findNext());
}
