#pragma once
// The trading interface as trade pages and dialogs see it: the trader with
// its login sessions, the request a page fills and hands to the trader, and
// the answer the request delivers. The trader owns its sessions; pages keep
// plain pointers and look them up again when the customer changes. A
// request belongs to the trader once handed over while its auto-delete flag
// is on; its answer belongs to the request.

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "common/controls/vantro_global.h"

namespace QelmTrade {

// Error codes of the answers the trade session makes itself: no answer
// within the time-out (or the session stopping), and an answer the gateway
// client dropped because it could not hold it whole.
constexpr int kTimedOutCode = -9999;
constexpr int kAnswerTooLargeCode = -9998;
// The messages (UTF-8) of the session's kTimedOutCode answers: no answer
// within the time-out, and the session stopping with the request out.
constexpr char kTimedOutMessage[] = "请求超时...";
constexpr char kLinkLostMessage[] = "网络连接已断开，请求未完成";

// One parsed answer. Read-only once built, so any thread may read it; the
// texts returned point into the answer and live as long as it does.
// Getters never fail: a missing member, another type or an index out of
// range gives the default.
class IResponse {
 public:
  virtual ~IResponse() = default;
  // A new, independent copy the caller owns.
  virtual IResponse* clone() const = 0;
  virtual bool success() const = 0;
  virtual const char* errmsg() const = 0;
  virtual bool is_array() const = 0;
  virtual int funcid() const = 0;
  virtual const char* sfuncid() const = 0;
  virtual int errorcode() const = 0;
  virtual uint64_t syn() const = 0;
  virtual std::string ToString() const = 0;
  // Members of a one-record answer.
  virtual int GetIntField(const char* name, int def) const = 0;
  virtual double GetDoubleField(const char* name, double def) const = 0;
  virtual const char* GetStringField(const char* name, const char* def) const = 0;
  // Members of the answer's second view (whole LTS answers, micro-service data).
  virtual const char* GetOriginStringField(const char* name, const char* def) const = 0;
  virtual bool GetBoolField(const char* name, bool def) const = 0;
  virtual int GetStringChildSize(const char* name) const = 0;
  virtual const char* GetStringChildField(const char* name, const char* child, int index,
                                          const char* def) const = 0;
  virtual int GetIntChildField(const char* name, const char* child, int index, int def) const = 0;
  virtual long GetLongChildField(const char* name, const char* child, int index, long def) const = 0;
  virtual double GetDoubleChildField(const char* name, const char* child, int index,
                                     double def) const = 0;
  virtual bool GetBoolChildField(const char* name, const char* child, int index, bool def) const = 0;
  // Records of a list answer.
  virtual int GetArraySize() const = 0;
  virtual int GetArrayIntField(int index, const char* name, int def) const = 0;
  virtual double GetArrayDoubleField(int index, const char* name, double def) const = 0;
  virtual const char* GetArrayStringField(int index, const char* name, const char* def) const = 0;
};

// One trading request. Filled on its owner's thread, then handed to the
// trader; OnResponse is emitted on the thread that delivers the answer.
// Parameters set with the header flag go only into the request text,
// others also into the body text "name=value&".
class VANTRO_EXPORT IRequest : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  virtual bool IsAutoDelete() const = 0;
  virtual void SetAutoDelete(bool on) = 0;
  // The request text (a std::string).
  virtual const void* GetRequest() const = 0;
  // The attached answer, owned by the request; null before.
  virtual IResponse* GetResponse() const = 0;
  virtual void SetParam(const char* name, int value, bool header) = 0;
  virtual void SetParam(const char* name, std::map<std::string, std::string> value, bool header) = 0;
  virtual void SetParam(const char* name, double value, bool header) = 0;
  virtual void SetParam(const char* name, const char* value, bool header) = 0;
  virtual int GetIntParam(const char* name, int def) const = 0;
  virtual double GetDoubleParam(const char* name, double def) const = 0;
  // Points into the request, valid until the parameter is set again.
  virtual const char* GetStringParam(const char* name, const char* def) const = 0;

 signals:
  void OnResponse(const QelmTrade::IResponse* rsp);
};

struct MyConfig;

// One logged-in account, owned by its login session. Texts are UTF-8,
// numbers 32-bit, flags one byte; a new record is all empty, 0 and false.
// Read and written directly on the GUI thread (login dialogs, pages).
struct UserInfo {
  std::string custname;
  std::string fundid;              // ordinary (cash) fund account
  std::string fundid_full;
  std::string credit_fundid;       // credit (margin) fund account
  std::string credit_fundid_full;
  std::string option_fundid;
  std::string trdpwd;              // secrets: never logged or shown
  std::string lts_password;
  std::string sso_password;
  std::string cifaccount;
  std::string token_serial_no;
  std::string user_token;
  std::string user_code;
  int32_t open_date = 0;
  std::string custid;              // the key the trader files the session under
  std::string client_id;
  std::string bankcode;
  std::string credit_bankcode;
  std::string orgid;               // branch
  std::string brhid;
  std::string branch_name;
  std::string serverid;
  std::string credit_serverid;
  std::string systype;
  std::string web_params;
  std::string businsys_id;
  bool organ_flag = false;
  int32_t pwd_is_trdpwd = 0;
  int32_t nodeid = 0;
  int32_t credit_nodeid = 0;
  int32_t option_nodeid = 0;
  std::string option_brhid;
  std::string option_bankcode;
  std::string option_serverid;
  std::string trade_change_flag;
  std::string clear_change_flag;
  std::string credit_trade_change_flag;
  std::string credit_clear_change_flag;
  std::string acct_kind;
  bool gd_filled = false;
  std::string cust_property;
  std::string forex_businsys_id;
};

// One customer's login: identity, holder accounts per market, and the
// requests of that customer. No virtual destructor: a session ends only
// through Release. Safe from any thread (the session holds a lock).
class ILoginSession {
 public:
  virtual void Release() = 0;
  virtual bool IsLogin() = 0;
  // Message of the last login answer, owned by the session.
  virtual const char* errormsg() = 0;
  virtual bool CheckPassword(const char* password) = 0;
  // Holder accounts of a market; the empty market lists every market's as
  // "P<market>:<account>" (credit: "R...").
  virtual QStringList GetGdInfo(const char* market) = 0;
  virtual void SetGdInfo(const char* market, const char* account) = 0;
  virtual QStringList GetCreditGdInfo(const char* market) = 0;
  virtual void SetCreditGdInfo(const char* market, const char* account) = 0;
  // A new auto-delete request of the given kind carrying the account's
  // identity; never null.
  virtual IRequest* PrepareRequest(const char* funcid, int kind) = 0;
  virtual UserInfo* GetUserInfo() = 0;

 protected:
  ~ILoginSession() = default;
};

// The trading interface of the process. GUI thread, except where an
// operation says otherwise.
class ITrade {
 public:
  virtual ~ITrade() = default;
  // Starts the time-out thread and the worker; true.
  virtual bool Init() = 0;
  // Stops both, answering what is outstanding with a network error; true.
  virtual bool Uninit() = 0;
  // A new request whose "funcid" is `funcid`; `unused` is ignored.
  virtual IRequest* PrepareRequest(const char* unused, const char* funcid) = 0;
  // With an id (UTF-8): the session registered by that customer's login,
  // or null. With null: a new unregistered session the caller owns.
  virtual ILoginSession* GetSession(const char* custId) = 0;
  // Synchronous login: (already logged in, the customer's session), or
  // (false, null) on failure.
  virtual std::pair<bool, ILoginSession*> Login(IRequest* request) = 0;
  virtual bool Logout(const char* custId) = 0;
  // Synchronous: the answer's success.
  virtual bool Request(IRequest* request) = 0;
  // Asynchronous: the synchronisation id, or -1 when not sent.
  virtual int RequestAsyn(IRequest* request) = 0;
  virtual int LtsRequestAsyn(IRequest* request) = 0;
  virtual QStringList GetAccountsList() = 0;
  virtual QString GetChoseCustId() = 0;
  virtual void SetChoseCustId(QString custId) = 0;
  // Read and changed in place; SetConfig saves it.
  virtual MyConfig* GetConfig() = 0;
  virtual void SetConfig() = 0;
  // Registers a session made outside Login; false when the id has one.
  virtual bool addSession(QString custId, ILoginSession* session) = 0;
  virtual bool CheckConnect(int kind) = 0;
  virtual int checkLocalCert(char* a, char* b, char* c, int d) = 0;
  // The command gate.
  virtual bool requestZocomm(char* command, void* out, int outSize) = 0;
  // Eleven std::string fields, owned by the trader.
  virtual void* GetManageInfo() = 0;
};

}  // namespace QelmTrade

// Queued deliveries of OnResponse carry the answer pointer.
Q_DECLARE_METATYPE(const QelmTrade::IResponse*)
