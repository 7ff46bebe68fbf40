#pragma once
// Orvex::COrvexConnection: how the main program brings the quote-analysis
// library up and down. It keeps no state of its own: every operation
// forwards to the context (COrvexGlobal) or its quote communicator, and its
// signals are the communicator's, relayed with automatic connections so
// that they reach listeners on the facade's thread (the GUI thread) even
// when the communicator raises them on a connection thread.
//
// Order of use: Instance, Initialize once (on false report errorMsg and
// stop), connect listeners, Connect / Disconnect any number of times,
// Disconnect and UnInitialize at shutdown. Calls out of order are not
// guarded. The watch list is stock group 9002. GUI thread only.

#include <quote/comm/stock_code.h>
#include <quote/facade/config.h>
#include <quote/facade/system_records.h>
#include <quote/orvex_global.h>

#include <QObject>
#include <QString>
#include <QVector>

namespace Orvex {

class COrvexGlobal;

class ORVEX_EXPORT COrvexConnection : public QObject {
  Q_OBJECT
 public:
  static constexpr int kWatchList = 9002;

  // The one facade of the process, over COrvexGlobal::Instance; made on the
  // first call with its relays connected.
  static COrvexConnection& Instance();
  // A facade over `context` (tests); the context must outlive it.
  explicit COrvexConnection(COrvexGlobal& context);
  ~COrvexConnection() override;
  COrvexConnection(const COrvexConnection&) = delete;
  COrvexConnection& operator=(const COrvexConnection&) = delete;

  // Loads pinyin table, skin, bus endpoint, configuration (through `hook`,
  // which may be null) and the local quote cache, and makes the context's
  // configuration the store that CSystemConfig facades reach (until
  // UnInitialize). False with errorMsg "加载配置文件失败" (the file it refused and why
  // in brackets after it, where one was) or "加载缓存数据失败".
  bool Initialize(EncryptionFunc hook);
  QString errorMsg() const;
  // Keeps `auth` as the authorisation text and starts connecting at
  // `level` (1 or 2). Always true: the outcome arrives by the signals.
  bool Connect(QString auth, int level);
  bool Disconnect();
  bool UnInitialize();

  // State of the connection in use; false and an empty record without one.
  bool IsConnected() const;
  bool IsPushConnected() const;
  // Connected, but the pushed quotes keep arriving damaged.
  bool IsPushDegraded() const;
  QuoteServerInfo GetConnectionInfo() const;

  // The watch list. False when the local block store fails (and, for
  // delFromOptional, when the stock was not in it).
  bool addToOptional(const tagCodeWithMultiNames& stock);
  bool delFromOptional(const tagCodeWithMultiNames& stock);
  bool isOptional(const tagCodeWithMultiNames& stock);
  // In stored order; stocks the code list no longer knows are left out.
  QVector<tagCodeWithMultiNames> getAllOptional() const;
  void refreshOptionalGroup() {}
  // The context the facade forwards to (widgets of the program draw with it).
  COrvexGlobal& context() const { return context_; }

 signals:
  void connected();
  void disconnected(QString reason);
  // `total` 0 marks a step without a count.
  void initializeProgress(QString describe, int total, int step);
  void complete(bool success);
  // 2 when a Level-2 connection comes up; 1 when quotes fall back to Level-1.
  void quoteTypeChanged(int type);
  void pushServerStateUpdate();
  // A store of the user's own data was damaged and made afresh; `message`
  // names the file kept aside (COrvexGlobal::userStoreSetAside).
  void userStoreSetAside(QString keptAs, QString message);

 private:
  void relay();

  COrvexGlobal& context_;
};

}  // namespace Orvex
