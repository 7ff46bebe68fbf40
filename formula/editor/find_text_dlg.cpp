#include "formula/editor/find_text_dlg.h"

#include <Qsci/qsciscintilla.h>

CFindTextDlg::CFindTextDlg(QWidget* parent, QsciScintilla* edit) : QDialog(parent), m_pEdit(edit) {
  // The caption bar reads the window's hints when it is made.
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  ui.setupUi(this);
  ui.radioButton_down->setChecked(true);
  connect(ui.pushButton_findNext, &QPushButton::clicked, this, &CFindTextDlg::OnOk);
  connect(ui.pushButton_cancel, &QPushButton::clicked, this, &CFindTextDlg::OnCancel);
}

CFindTextDlg::~CFindTextDlg() = default;

void CFindTextDlg::OnOk() {
  m_strFind = ui.lineEdit->text();
  if (!m_pEdit) return;
  const bool forward = !ui.radioButton_up->isChecked();
  // A match is selected with the caret at its end: searching upwards from
  // there would find the same match again, so start before it.
  int line = -1, index = -1;
  if (!forward && m_pEdit->hasSelectedText()) {
    int toLine = 0, toIndex = 0;
    m_pEdit->getSelection(&line, &index, &toLine, &toIndex);
  }
  m_pEdit->findFirst(m_strFind, false, ui.checkBox_caseinsensitive->isChecked(),
                     ui.checkBox_allmatch->isChecked(), true, forward, line, index, true, false);
}

void CFindTextDlg::OnCancel() { reject(); }

void CFindTextDlg::OnChangeEditText() {
  ui.pushButton_findNext->setEnabled(ui.lineEdit->text().isEmpty());
}
