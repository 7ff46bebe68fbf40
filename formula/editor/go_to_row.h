#pragma once
// CGoToRow: the modal "转到行" dialog. The owner sets m_nMinRow, m_nMaxRow
// and m_nCurRow, calls Init() and exec(); accepted, m_nRow holds a line
// number within the bounds (lines count from 1). A number outside them is
// refused with a message and the dialog stays open. GUI thread only.

#include <QDialog>

#include "formula/editor/find_forms.h"

class CGoToRow : public QDialog {
  Q_OBJECT
 public:
  explicit CGoToRow(QWidget* parent = nullptr);
  ~CGoToRow() override;

  void Init();
  void OnOk();

  int m_nMinRow = 1;
  int m_nMaxRow = 1;
  int m_nRow = 1;
  int m_nCurRow = 1;

 private:
  Ui::CGoToRow ui;
};
