#pragma once
// CGSInfo: the modal "公式信息" dialog of one formula's information text.
// The caller sets m_strInfo before exec(); the box opens with it as plain
// text, and OK puts the box's plain text (line breaks kept) back into
// m_strInfo. It touches neither the catalogue nor the store. GUI thread only.

#include <QDialog>
#include <QString>

#include "formula/editor/editor_forms.h"

class CGSInfo : public QDialog {
  Q_OBJECT
 public:
  explicit CGSInfo(QWidget* parent = nullptr);
  ~CGSInfo() override;

 public slots:
  void OnCancel();
  void OnOk();

 public:
  QString m_strInfo;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Ui::CGSInfo ui;
  bool m_bFilled = false;
};
