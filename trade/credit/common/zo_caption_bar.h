#pragma once
// CZoCaptionBar: the caption of a credit page shown as a trade panel: the
// page's title, the logged-in credit accounts ("<credit fund account>(信)",
// item data the customer id) with a last entry "添加用户", and a refresh
// button. Choosing an account switches the page and tells the panel group
// ("AccountChanged" on the page's message group and group topic);
// "添加用户" asks the trade shell for the login ("openLogin" on
// Global/"Trade"). "HolderRequest" false locks switching until true or
// for at most the relock interval. Neither page nor trader is owned; the
// bar is made without parent and lives until its owner deletes it.
// GUI thread only.

#include <QByteArray>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

class CZoTradePage;
class QTimer;
namespace QelmTrade {
class ITrade;
}

struct Ui_CZoCaptionBar {
  QHBoxLayout* horizontalLayout = nullptr;
  QLabel* title = nullptr;
  QComboBox* accounts = nullptr;
  QPushButton* pushButton_refresh = nullptr;
  void setupUi(QWidget* bar);
};

class CZoCaptionBar : public QWidget {
  Q_OBJECT
 public:
  CZoCaptionBar(QelmTrade::ITrade* trade, CZoTradePage* page);

  void clickItem(int index);
  void onModuleMessage(QString topic, QByteArray message);
  void onModuleMessageL(QString topic, QByteArray message);
  void addAccounts(const QStringList& accounts);
  void sendPanelMessage(QString account);

  const Ui_CZoCaptionBar& form() const { return ui; }
  QTimer* relockTimer() const { return m_pTimer; }

 private:
  void InitVal();
  void InitWidget();
  void InitConnect();
  void OnTimeOut();
  // The credit fund account of a customer id; "" without one.
  QString creditFund(const QString& custId) const;
  // Appends the entries of the ids with a credit fund account, then
  // "添加用户"; the number of account entries.
  int fillAccounts(const QStringList& ids);
  void selectAccountOf(const QString& custId);

  Ui_CZoCaptionBar ui;
  // Pages close (and delete themselves) on their own: a bar whose page
  // is gone does nothing.
  QPointer<CZoTradePage> m_pPage;
  QelmTrade::ITrade* m_pTrade;
  QTimer* m_pTimer = nullptr;
};
