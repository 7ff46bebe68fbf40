#pragma once
// Where the answer dispatch keeps what the local history store takes:
// bars, money flow and fund history as they arrive, and the stock text
// files after every complete code-list refresh. The communicator's own
// local history store (CQuoteHistory) is one; a store set in its place
// (tests) takes over. Called on the receive threads; an implementation
// serialises its own storage.

#include <quote/comm/quote_records.h>
#include <quote/orvex_global.h>

namespace Orvex {

class ORVEX_EXPORT IHistoryStore {
 public:
  virtual ~IHistoryStore();
  virtual bool SaveAnalyData(short setcode, const char* code, short period, const AnalyData* bars, int count) = 0;
  virtual bool SaveMoneyflowData(short setcode, const char* code, short period, const tagMONEY_FLOW_VOL* records,
                                 int count) = 0;
  virtual bool SaveFundData(short setcode, const char* code, const FundHisDat* records, int count) = 0;
  // Writes the stock text files from the code list as it now stands.
  virtual void WriteStockTxt() = 0;
};

}  // namespace Orvex
