#pragma once
// CAboutDlg: the product name, the installed product version and the about
// page (shellSettings().aboutPageUrl over https, with the fragment
// "ver=<version>&skin=<skin key>").
// Frameless and window-modal; "关闭" closes it. GUI thread only.

#include <QDialog>
#include <QJsonObject>
#include <QString>
#include <QUrl>

class QLabel;

class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);

  // Reads "config/product_info.dat" of the current folder; on success the
  // held product information becomes the file's object.
  bool LoadConfigFile();
  // "product_version" as stored ("v3.0.2"); empty when missing.
  QString GetProductVersion();
  QUrl pageUrl() const { return m_pageUrl; }

  // The about page's skin key for a skin name.
  static QString skinKey(const QString& skinName);

 private:
  void setupUi();

  QJsonObject m_productInfo;
  QLabel* m_version = nullptr;
  QUrl m_pageUrl;
};
