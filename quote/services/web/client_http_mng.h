#pragma once
// CClientHttpMng: queries the web service of a strategy account through six
// web functions of the address configuration ("用户信息查询", "每日递延费查询",
// "服务费查询", "交易流水查询", "资金流水查询", "修改密码"). Each query finds
// the function's URL by its translated title, adds the account (the
// configuration's current user name) as a query item, fetches it with
// GetFileByUrl and fills a record from the JSON answer or hands the raw
// answer back. The password change sends both passwords in a POST body.
//
// Every query carries personal data, so a web function whose URL is not
// https (plain http only to 127.0.0.1 when the settings allow it for tests)
// is refused without a request. Nothing of a request or an answer is
// logged. A web function without a URL, a refused URL or a failed fetch
// give false with the output unchanged; an answer that is not JSON or lacks
// members fills zeros and still gives true.
//
// Each operation blocks for at most the settings' time-out in a local
// event loop (other events of the thread run meanwhile). One thread only;
// the configuration must outlive the object.

#include <QByteArray>
#include <QList>
#include <QMap>

#include <chrono>

#include "quote/orvex_global.h"

class QUrl;

namespace Orvex {

class CConfig;


struct StrgAccountBaseInfo {
  double fundBalance = 0;  // "fundBalance"
  double pcx = 0;
  double yjx = 0;
  double bzj = 0;
  double rzj = 0;
  double reserved1 = 0;  // not filled by the query
  double reserved2 = 0;  // not filled by the query
  // 1: "zhstate" 1 and "isagent" 6; 0: other "zhstate" but 0; -1: "zhstate" 0.
  int accountState = 0;
  bool accountActive = false;  // "zhstate" is not 0
};

struct FundPzParam {
  double yjxBalance = 0;
  double pcxBalance = 0;
  double nowYjxBalance = 0;
  double nowPcxBalance = 0;
  double minBalance = 0;
  double fundBalance = 0;
};

// One service-fee entry.
struct FundsetList {
  int fundsetId = 0;
  int setpro = 0;
  int fundtype = 0;
  double serviceBalance = 0;
  int interestFee = 0;
  int interestCount = 0;
  double yjxBalance = 0;
};

using FundSetMap = QMap<int, QList<FundsetList>>;  // by fund type, in answer order

// Waits and switches of the queries; the defaults are the designed values.
struct ClientHttpSettings {
  std::chrono::milliseconds timeout{5000};
  // Plain http to 127.0.0.1 (tests only).
  bool allowLoopbackHttp = false;
};

class ORVEX_EXPORT CClientHttpMng {
 public:
  // The process's instance over the context's configuration, created on
  // first use; Release deletes it (the next GetInstance makes a new one).
  static CClientHttpMng* GetInstance();
  static void Release();

  explicit CClientHttpMng(const CConfig& config);
  CClientHttpMng(const CClientHttpMng&) = delete;
  CClientHttpMng& operator=(const CClientHttpMng&) = delete;

  ClientHttpSettings& settings() { return settings_; }

  bool GetStrgAccountBaseInfo(StrgAccountBaseInfo& info);
  bool GetFundPzParam(int fundType, FundPzParam& param);
  // Replaces the stored service-fee lists with the answer's "jsonList".
  bool UpdateFundSetList();
  void GetFundSetList(FundSetMap& out) const { out = fundSets_; }
  // The first stored entry of the fund type with that setpro.
  bool GetCurrentFundSet(int setpro, int fundType, FundsetList& out) const;
  // The yjx balance, truncated, of the first stored entry of fund type 7.
  bool GetMinBalance(int& out) const;
  bool GetTradeLogList(QByteArray& answer);
  bool GetMoneyFlow(QByteArray& answer);
  bool ModifyPwd(const QByteArray& oldPassword, const QByteArray& newPassword,
                 QByteArray& answer);

 private:
  bool fetch(const char* title, const char* key, const QByteArray& value, QByteArray& answer);
  bool post(const char* title, const QByteArray& data, QByteArray& answer);
  bool urlOf(const char* title, QUrl& url) const;
  QByteArray userName() const;
  QByteArray firstPage() const;

  const CConfig& config_;
  ClientHttpSettings settings_;
  FundSetMap fundSets_;
};

}  // namespace Orvex
