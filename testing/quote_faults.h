#pragma once
// Damaged answers for the loopback quote server: a plan naming, per request
// type, what goes wrong with the first k answers of that type (or with
// every one), so tests can show recovery and failure of the client. The
// server consults the plan where it writes each answer to a request.
//
// The forms, on the wire:
//   corrupt  the body as a zlib stream whose check value is wrong
//   short    the body cut by a third, the header's lengths agreeing
//   empty    the header alone, both lengths 0
//   silent   nothing at all
//   drop     the first half of the frame, then the link is closed
//
// As text (the quoteserver program's ORVEX_QUOTE_FAULTS, tests only):
// comma-separated "type:fault[:count]", count a number of first answers
// (default 1) or "all", e.g. "31:corrupt:all,1111:short:2".
//
// Not thread-safe: the server guards its plan.

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace orvex::testing {

struct QuoteAnswerFrame;

enum class QuoteFault { Corrupt, Short, Empty, Silent, Drop };

// Every fault, in the order above, and each one's name in the text form.
constexpr QuoteFault kQuoteFaults[] = {QuoteFault::Corrupt, QuoteFault::Short, QuoteFault::Empty, QuoteFault::Silent,
                                       QuoteFault::Drop};
const char* faultName(QuoteFault fault);

class QuoteFaultPlan {
 public:
  static constexpr int kEvery = 0;

  // The first `first` answers of `type` get `fault` (kEvery: all of them);
  // replaces an earlier rule for the type and starts its count anew.
  void add(qint16 type, QuoteFault fault, int first = 1);
  // Reads the text form; false, with `error` set and the plan unchanged,
  // when it cannot.
  bool parse(const QString& text, QString* error = nullptr);
  bool isEmpty() const { return rules_.isEmpty(); }

  // Counts one answer of `type` and gives the fault it gets, if any.
  std::optional<QuoteFault> next(qint16 type);
  // How many answers of `type` were damaged so far.
  int damaged(qint16 type) const;

 private:
  struct Rule {
    QuoteFault fault = QuoteFault::Corrupt;
    int first = 1;
    int seen = 0;
  };
  QMap<qint16, Rule> rules_;
};

// The bytes an answer with `fault` puts on the wire, and whether the link
// is closed after them.
struct FaultyAnswer {
  QByteArray bytes;
  bool closeLink = false;
};
FaultyAnswer damagedAnswer(const QuoteAnswerFrame& answer, QuoteFault fault);

}  // namespace orvex::testing
