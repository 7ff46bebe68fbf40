#include "testing/recording_history_store.h"

namespace orvex::testing {

namespace {

template <class Record>
QByteArray bytesOf(const Record* records, int count) {
  return count > 0 ? QByteArray(reinterpret_cast<const char*>(records), int(sizeof(Record)) * count) : QByteArray();
}

}  // namespace

bool RecordingHistoryStore::SaveAnalyData(short setcode, const char* code, short period, const Orvex::AnalyData* bars,
                                          int count) {
  add({"bars", setcode, code, period, count, bytesOf(bars, count)});
  return true;
}

bool RecordingHistoryStore::SaveMoneyflowData(short setcode, const char* code, short period,
                                              const Orvex::tagMONEY_FLOW_VOL* records, int count) {
  add({"moneyflow", setcode, code, period, count, bytesOf(records, count)});
  return true;
}

bool RecordingHistoryStore::SaveFundData(short setcode, const char* code, const Orvex::FundHisDat* records, int count) {
  add({"fund", setcode, code, 0, count, bytesOf(records, count)});
  return true;
}

void RecordingHistoryStore::WriteStockTxt() { add({"stocktxt", 0, {}, 0, 0, {}}); }

void RecordingHistoryStore::add(Call call) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.append(std::move(call));
}

QList<RecordingHistoryStore::Call> RecordingHistoryStore::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

int RecordingHistoryStore::count(const QString& what) const {
  std::lock_guard<std::mutex> lock(mutex_);
  int n = 0;
  for (const Call& c : calls_) n += c.what == what;
  return n;
}

}  // namespace orvex::testing
