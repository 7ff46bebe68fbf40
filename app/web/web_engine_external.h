#pragma once
// CWebEngineExternal: the object a page's scripts reach as WexaExternal
// (registered on the page's web channel as "external"). It opens views and
// pop-ups, moves and sizes its pop-up window, changes the visited stock,
// edits the watch list, hands out the user's name and access tokens, runs
// menu commands and asks the application to quit.
//
// Only pages whose origin is on the bridge allow-list (isBridgeOrigin) get
// the channel at all; every method checks the calling page's origin again
// and does nothing (false, "") for any other. executeJs passes data, not
// code: the text reaches the other web views of the same origin as the
// DOM event "wexamessage" (its detail the text). GUI thread only.

#include <QByteArray>
#include <QObject>
#include <QString>

class CWebEnginePage;
namespace Orvex {
class COrvexConnection;
struct tagCodeWithMultiNames;
}

class CWebEngineExternal : public QObject {
  Q_OBJECT
 public:
  explicit CWebEngineExternal(CWebEnginePage* page);

  // MD5 (lower-case hex) of user + "yyyyMMddHHmm" + the token text.
  static QString accessToken(const QByteArray& user, const QString& stamp);

 public slots:
  void popNotify(QString icon, QString title, QString content, QString data, QString id);
  void openNewTab(QString url);
  void popWin(QString url, QString title, int w, int h);
  void openStockView(QString stock, int type);
  QString currentStock();
  void nextStock();
  void lastStock();
  void enableKeyGuy(bool enabled);
  void closeWin();
  void bringFront();
  void exitMain(QString reason, bool restart);
  void executeJs(QString data);
  void moveWindow(int dx, int dy);
  void resizeWindow(int w, int h);
  void showWindow(int state);
  void setOpacity(double alpha);
  bool addToOptional(QString stock);
  bool delFromOptional(QString stock);
  bool isOptional(QString stock);
  QString getAllOptional();
  void refreshOptionalGroup();
  bool openLoginDialog(int type);
  QString getMobile();
  QString getAccessToken();
  bool doMenuCommand(QString cmd, QString title, QString stock);

 private:
  bool allowed(const char* method) const;
  void stepStock(int step);
  // addToOptional, delFromOptional and isOptional: `op` on the watch list
  // for the stock the text names.
  bool watchList(const char* method, const QString& stock,
                 bool (Orvex::COrvexConnection::*op)(const Orvex::tagCodeWithMultiNames&));
  CWebEnginePage* page_;
};
