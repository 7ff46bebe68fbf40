#pragma once
// Stands in for the local history store in tests of the answer dispatch and
// the start-up chain: records every call with what it was given, from any
// thread.

#include "quote/comm/history_store.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <mutex>

namespace orvex::testing {

class RecordingHistoryStore : public Orvex::IHistoryStore {
 public:
  struct Call {
    QString what;  // "bars", "moneyflow", "fund", "stocktxt"
    short setcode = 0;
    QByteArray code;
    short period = 0;
    int count = 0;
    QByteArray records;  // the records' bytes
  };

  bool SaveAnalyData(short setcode, const char* code, short period, const Orvex::AnalyData* bars, int count) override;
  bool SaveMoneyflowData(short setcode, const char* code, short period, const Orvex::tagMONEY_FLOW_VOL* records,
                         int count) override;
  bool SaveFundData(short setcode, const char* code, const Orvex::FundHisDat* records, int count) override;
  void WriteStockTxt() override;

  QList<Call> calls() const;
  int count(const QString& what) const;

 private:
  void add(Call call);
  mutable std::mutex mutex_;
  QList<Call> calls_;
};

}  // namespace orvex::testing
