#pragma once
// CUpdateNotice: the frameless notice of a newer version at start-up.
// "update" accepts, "skip" rejects; a forced update disables "skip".
// GUI thread only.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

class CUpdateNotice : public QDialog {
  Q_OBJECT
 public:
  CUpdateNotice(bool force, QWidget* parent = nullptr);

  // The label shows "发现新版本：<version>".
  void setUpdateVersion(const QString& version);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPushButton* m_update = nullptr;
  QPushButton* m_skip = nullptr;
  QLabel* m_version = nullptr;
};
