#pragma once
// The one implementation of QelmTrade::IResponse: one answer of the
// broker's services, parsed when constructed and read-only afterwards
// (setSyn apart, which the trader calls before handing the answer on).
// The kind text {"type": N} chooses the parser: 6 LTS, 101 UC, 102 JZQS,
// 103 ZHLC, 104 SFCG, 105 JYZT, anything else the gateway's own answers.
// Debug lines carry code, message, function id and synchronisation id,
// never the answer text.

#include <json/value.h>

#include <cstdint>
#include <string>

#include "common/controls/trade_interface.h"
#include "trade/zocomm_global.h"

class ZOCOMM_EXPORT CRtsResponse : public QelmTrade::IResponse {
 public:
  CRtsResponse(const std::string& text, const std::string& kind);
  CRtsResponse(const CRtsResponse&) = default;
  CRtsResponse& operator=(const CRtsResponse&) = delete;
  ~CRtsResponse() override;

  QelmTrade::IResponse* clone() const override;
  bool success() const override;
  const char* errmsg() const override;
  bool is_array() const override;
  int funcid() const override;
  const char* sfuncid() const override;
  int errorcode() const override;
  uint64_t syn() const override;
  std::string ToString() const override;
  int GetIntField(const char* name, int def) const override;
  double GetDoubleField(const char* name, double def) const override;
  const char* GetStringField(const char* name, const char* def) const override;
  const char* GetOriginStringField(const char* name, const char* def) const override;
  bool GetBoolField(const char* name, bool def) const override;
  int GetStringChildSize(const char* name) const override;
  const char* GetStringChildField(const char* name, const char* child, int index,
                                  const char* def) const override;
  int GetIntChildField(const char* name, const char* child, int index, int def) const override;
  long GetLongChildField(const char* name, const char* child, int index, long def) const override;
  double GetDoubleChildField(const char* name, const char* child, int index,
                             double def) const override;
  bool GetBoolChildField(const char* name, const char* child, int index, bool def) const override;
  int GetArraySize() const override;
  int GetArrayIntField(int index, const char* name, int def) const override;
  double GetArrayDoubleField(int index, const char* name, double def) const override;
  const char* GetArrayStringField(int index, const char* name, const char* def) const override;

  void setSyn(uint64_t syn);

  // The text of the answer the session gives a request (synchronisation id
  // `synid`, 0 for none) whose answer the gateway client dropped as too
  // large to hold: code kAnswerTooLargeCode with a message for the user.
  static std::string tooLargeText(uint64_t synid);
  // The text of the answer for an error answer of the gateway (its text
  // `gatewayText`, UTF-8): its own object with a negative "code" (-1 when
  // it has none), "success" false, its "msg" (a message for the user when
  // it has none) and `synid` (when not 0).
  static std::string errorAnswerText(uint64_t synid, const std::string& gatewayText);

  // One micro-service's wrapping (internal to rts_response_parsers.cpp).
  struct Service;

 private:
  // Each parser gets the parsed answer; false ends with the failure line.
  bool begin(const std::string& text, Json::Value& root, const char* failure);
  void parseRts(const std::string& text);
  void parseLts(const std::string& text, const Json::Value& kind);
  void parseService(const std::string& text, const Service& service);
  void readIds(const Json::Value& root);
  void logSummary(const char* parser) const;
  // The record at `index` of a list answer, or null.
  const Json::Value* record(int index) const;
  // Element `index`, member `child` of origin_'s list `name`; null when
  // absent. `list` tells whether origin_'s member is a list at all.
  const Json::Value* child(const char* name, const char* child, int index, bool& list) const;

  bool success_ = false;
  int errorCode_ = -1;
  std::string errorMsg_;
  uint64_t syn_ = 0;
  int funcId_ = 0;
  std::string funcIdText_;
  Json::Value data_;
  Json::Value origin_;
  bool isArray_ = false;
};
