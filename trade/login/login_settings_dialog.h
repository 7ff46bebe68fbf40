#pragma once
// LoginSettings: the login dialogs' settings of the trading connection.
// Page 1 forces local gateway servers (IP1 for every link section, IP2 for
// "web") and a quote server; page 2 chooses a proxy (none, HTTP, SOCKS5)
// with optional user name and password. The gateway keys live in
// "rts/conf/mv_local.ini" and the quote override in "wt/wt_hq.ini", both in
// the per-user folder; the proxy password lives in the credential store
// (kind "trade-proxy", account "default") and its file key stays empty.
// Saving tells the quote side through g_pTrader's command gate and asks
// the trader to re-open its gateway links. The proxy test only opens a TCP
// connection (at most one second, on the GUI thread). Frameless, dragged
// by its caption strip; Enter saves, Escape does nothing. GUI thread.

#include <QDialog>
#include <QPalette>
#include <QPoint>
#include <QString>
#include <QVector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class Ui_LoginSettings {
 public:
  QLabel* label;
  QPushButton* pushButton_close;
  QLabel* label_tab1;
  QLabel* label_tab2;
  QTabWidget* tabWidget;
  QWidget* tab;
  QCheckBox* checkBox_tab1_force;
  QLabel* label_tab1_IP1;
  QLineEdit* lineEdit_tab1_IP1;
  QLabel* label_tab1_IP2;
  QLineEdit* lineEdit_tab1_IP2;
  QLabel* label_tab1_HQIP;
  QLineEdit* lineEdit_tab1_HQIP;
  QLabel* label_tab1_moreinfo;
  QWidget* tab_2;
  QLabel* label_tab2_proxy;
  QComboBox* comboBox_tab2_proxy;
  QFrame* frame_proxy;
  QLabel* label_tab2_ip_;
  QLineEdit* lineEdit_tab2_ip;
  QLabel* label_tab2_port;
  QLineEdit* lineEdit_tab2_port;
  QCheckBox* checkBox_tab_check;
  QLabel* label_tab2_user;
  QLineEdit* lineEdit_tab2_user;
  QLabel* label_tab2_passwd;
  QLineEdit* lineEdit_tab2_passwd;
  QPushButton* pushButton_tab2_IE;
  QPushButton* pushButton_tab_test;
  QPushButton* pushButton_close2;
  QPushButton* pushButton_save;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class LoginSettings : public QDialog {
  Q_OBJECT
 public:
  explicit LoginSettings(QWidget* parent = nullptr);
  ~LoginSettings() override;

  const Ui_LoginSettings& form() const { return ui; }

  // "rts/conf/mv_local.ini": false (value empty) when the file or the key
  // is missing; the folder and an empty file are made when missing.
  bool ReadIniFile(QString section, QString key, QString& value);
  // Whole or not at all; false when the file could not be written.
  bool WriteIniFile(QString section, QString key, QString value);

 public slots:
  void openOrCloseTab1(bool on);
  void openOrCloseTab2(bool on);
  void famreStatus(int index);
  void saveInfo();
  void isWebOk();
  void readIE();
  void controlWidget();
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Edit {
    QString section, key, value;
  };
  using Edits = QVector<Edit>;
  bool writeEdits(const QString& path, const Edits& edits, QString* error);
  void initVal();
  void init();
  void initWidget();
  void initConnect();
  void inform(const QString& text);
  void sendCommand(const QByteArray& command);
  QString hqFilePath() const;

  Ui_LoginSettings ui;
  QFrame* m_tabLine1 = nullptr;
  QFrame* m_tabLine2 = nullptr;
  bool m_dragging = false;
  QPoint m_pressPos;
  QPalette m_selectedPalette;
  QPalette m_normalPalette;
};
