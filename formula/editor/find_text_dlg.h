#pragma once
// CFindTextDlg: the modal "查找" dialog over an editor (not owned). Every
// press of the find button searches from the cursor through QScintilla,
// forwards or backwards, wrapping at the ends; nothing found shows nothing.
// GUI thread only.

#include <QDialog>
#include <QString>

#include "formula/editor/find_forms.h"

class QsciScintilla;

class CFindTextDlg : public QDialog {
  Q_OBJECT
 public:
  CFindTextDlg(QWidget* parent, QsciScintilla* edit);
  ~CFindTextDlg() override;

 public slots:
  void OnOk();
  void OnCancel();
  // Left unconnected: the find button stays enabled.
  void OnChangeEditText();

 public:
  QString m_strFind;
  QsciScintilla* m_pEdit = nullptr;

 private:
  Ui::CFindTextDlg ui;
};
