#pragma once
// CEditReplaceDlg: the modal "查找替换" dialog over an editor (not owned),
// in the whole text or in the selected range. The search state is the
// editor's own, so a replace follows the last search made on it. Replace
// All replaces each match present when it starts exactly once, also when
// the replacement contains the searched text. GUI thread only.

#include <QDialog>

#include "formula/editor/find_forms.h"

class QsciScintilla;

class CEditReplaceDlg : public QDialog {
  Q_OBJECT
 public:
  CEditReplaceDlg(QWidget* parent, QsciScintilla* edit);
  ~CEditReplaceDlg() override;

 public slots:
  void OnOk();
  void OnCancel();
  void OnReplace();
  void OnReplaceAll();

 public:
  QsciScintilla* m_pEdit = nullptr;

 private:
  // The search of OnOk: true when a match is selected.
  bool startSearch();

  Ui::CEditReplaceDlg ui;
};
