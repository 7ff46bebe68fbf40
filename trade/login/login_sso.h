#pragma once
// LoginSSO: one unified-authentication sign-on of one customer. The caller
// gives it a fresh unregistered session (with the branch in its "orgid"
// when known), the typed account, the password and the business system,
// connects loginFinish and calls ucLogin. The chain 822 -> W12100001 ->
// 823 -> W12100000 -> 10201094 runs on the GUI thread through g_pTrader
// (822, 823 and the account query synchronously); the account answer
// registers the customer's sessions with the trader and the attempt ends.
//
// loginFinish comes exactly once per attempt, on the GUI thread, possibly
// before ucLogin returns and possibly from inside a handler of this object:
// a receiver that wants the object gone uses deleteLater. The caller owns
// the object; it owns no session. Secrets (password, digest, tickets,
// tokens) never reach the log.

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "common/controls/trade_interface.h"

class LoginSSO : public QObject {
  Q_OBJECT
 public:
  LoginSSO(QObject* parent, QelmTrade::ILoginSession* session, QString account, QString password,
           QString systemId);
  ~LoginSSO() override;

  void Init();
  void ucLogin();

  // Account kind sent as "ACCT_TYPE", and the certificate type derived from it.
  static QString getSType(const QString& account);
  static QString certType(const QString& kind);
  // Last 12 characters as a signed 32-bit number in decimal; "0" when they are none.
  static QString longCustIdtoShort(const QString& clientId);
  // Node number of "kx_sysnodeid"; for node 3 the server id loses 1000.
  static int nodeNumber(const QString& sysNodeId, QString* serverId);
  // Terminal text under the DES key: upper-case hex of zero-padded ECB
  // blocks; empty for an empty text or one over 504 bytes.
  static QString encryptTerminalInfo(const QByteArray& text, const QByteArray& key);

  // One row of the account answer with its derived values.
  struct Row;

 signals:
  void loginFinish(bool isSuccess, QString custIdorErrorMsg);

 private:
  void finish(bool ok, const QString& text);
  void afterDelivery(std::function<void()> step);
  void OnRsp(const QelmTrade::IResponse* answer);
  void OnMessage(const QelmTrade::IResponse* answer);
  void RspSSOToken(const QelmTrade::IResponse* answer);
  void get822();
  void GetYhtTicket();
  void get823();
  void GetYhtSSoToken();
  void getLoginAccInfo();
  bool sendAsync(QelmTrade::IRequest* request,
                 void (LoginSSO::*handler)(const QelmTrade::IResponse*), const char* failLine);
  QString webParams() const;
  void fillManageInfo();

  // Account handling (the 10201094 answer and its follow-up queries).
  void rspGetAccInfoYht(const QelmTrade::IResponse* answer);
  void rspGetAccInfo(const QelmTrade::IResponse* answer);
  void getServerId();
  void getGDInfo();
  void getYHTPsw();
  void rspGetGDInfo(QelmTrade::ILoginSession* session, const QelmTrade::IResponse* answer);
  void queryBankcode(QelmTrade::ILoginSession* session);
  void fillRecord(QelmTrade::UserInfo& user, const Row& row, bool unified,
                  QelmTrade::ILoginSession* session);
  void keepPasswordForm(QelmTrade::UserInfo& user) const;
  void registerSessions();
  QString chooseAccount(const QStringList& lines, const QStringList& custIds, QString* line);
  void removeWaiting(QelmTrade::ILoginSession* session);
  // Ends the attempt once no holder-account answer is awaited and the
  // follow-up queries have run.
  void gdAnswered();

  char m_hardInfo[256];
  char m_validateCode[2048];
  char m_yhzxPassword[128];
  QelmTrade::ILoginSession* m_session;
  QString m_password;
  QString m_account;
  QString m_systemId;
  QString m_mac;
  QString m_localIp;
  QString m_randNo;
  QString m_ticket;
  QString m_userCode;
  QString m_userToken;
  QString m_tokenSerialNo;
  QString m_cifAccount;
  QString m_custCode;
  QString m_cuacctCode;
  QByteArray m_encodedPassword;
  char m_passwordSm3[256];
  int m_plainQuery = 0;
  QMap<QString, QelmTrade::ILoginSession*> m_sessions;
  // The new sessions the follow-up queries go over (the waiting map shrinks
  // as holder answers come in, or when one cannot be sent).
  QList<QelmTrade::ILoginSession*> m_queried;
  QString m_chosenCustId;
  int m_unsignedSeen = 0;
  bool m_followUps = false;
  bool m_finished = false;
};
