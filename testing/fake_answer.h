#pragma once
// A list answer of the trading interface for tests: rows of named text
// fields, built by the test. Fields the row lacks give the default, as the
// real answer's getters do; one-record and child getters give defaults.
#include <QByteArray>
#include <QList>
#include <QMap>

#include <string>
#include <utility>

#include "common/controls/trade_interface.h"

namespace orvex::testing {

class FakeListAnswer final : public QelmTrade::IResponse {
 public:
  using Row = QMap<QByteArray, QByteArray>;
  explicit FakeListAnswer(QList<Row> rows = {}) : rows_(std::move(rows)) {}
  void addRow(Row row) { rows_.append(std::move(row)); }
  // How often a field was asked for, over all rows.
  int reads(const QByteArray& name) const { return reads_.value(name); }

  IResponse* clone() const override { return new FakeListAnswer(rows_); }
  bool success() const override { return true; }
  const char* errmsg() const override { return ""; }
  bool is_array() const override { return true; }
  int funcid() const override { return 0; }
  const char* sfuncid() const override { return ""; }
  int errorcode() const override { return 0; }
  uint64_t syn() const override { return 0; }
  std::string ToString() const override { return {}; }
  int GetIntField(const char*, int def) const override { return def; }
  double GetDoubleField(const char*, double def) const override { return def; }
  const char* GetStringField(const char*, const char* def) const override { return def; }
  const char* GetOriginStringField(const char*, const char* def) const override { return def; }
  bool GetBoolField(const char*, bool def) const override { return def; }
  int GetStringChildSize(const char*) const override { return 0; }
  const char* GetStringChildField(const char*, const char*, int, const char* def) const override { return def; }
  int GetIntChildField(const char*, const char*, int, int def) const override { return def; }
  long GetLongChildField(const char*, const char*, int, long def) const override { return def; }
  double GetDoubleChildField(const char*, const char*, int, double def) const override { return def; }
  bool GetBoolChildField(const char*, const char*, int, bool def) const override { return def; }
  int GetArraySize() const override { return rows_.size(); }
  int GetArrayIntField(int index, const char* name, int def) const override;
  double GetArrayDoubleField(int index, const char* name, double def) const override;
  const char* GetArrayStringField(int index, const char* name, const char* def) const override;

 private:
  const QByteArray* find(int index, const char* name) const;

  QList<Row> rows_;
  mutable QMap<QByteArray, int> reads_;
};

}  // namespace orvex::testing
