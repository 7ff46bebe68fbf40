#pragma once
// The trading interface as trade pages and dialogs see it: the trader with
// its login sessions, the request a page fills and hands to the trader, and
// the answer the request delivers. The trader owns its sessions; pages keep
// plain pointers and look them up again when the customer changes. A
// request belongs to the trader once handed over while its auto-delete flag
// is on; its answer belongs to the request.

#include <QObject>

#include <cstdint>
#include <map>
#include <string>

#include "common/controls/vantro_global.h"

namespace QelmTrade {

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

class ILoginSession {
 public:
  virtual ~ILoginSession() = default;
};

class ITrade {
 public:
  virtual ~ITrade() = default;
  // With an id (UTF-8): the session registered by that customer's login,
  // or null. With null: a new unregistered session the caller owns.
  virtual ILoginSession* GetSession(const char* custId) = 0;
};

}  // namespace QelmTrade

// Queued deliveries of OnResponse carry the answer pointer.
Q_DECLARE_METATYPE(const QelmTrade::IResponse*)
