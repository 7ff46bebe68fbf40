#pragma once
// The source the formula data provider reads, for its own files.

namespace Orvex {

class COrvexGlobal;
class CQuoteComm;

namespace provider {

struct Source {
  COrvexGlobal* context = nullptr;
  CQuoteComm* comm = nullptr;  // null: nothing to read
};

Source current();

}  // namespace provider
}  // namespace Orvex
