#include "testing/quote_faults.h"

#include "testing/quote_server.h"

#include <QStringList>

#include <algorithm>

namespace orvex::testing {

namespace {

std::optional<QuoteFault> faultNamed(const QString& name) {
  static const QMap<QString, QuoteFault> names{{"corrupt", QuoteFault::Corrupt}, {"short", QuoteFault::Short},
                                               {"empty", QuoteFault::Empty},     {"silent", QuoteFault::Silent},
                                               {"drop", QuoteFault::Drop}};
  auto it = names.find(name.trimmed().toLower());
  if (it == names.end()) return std::nullopt;
  return *it;
}

}  // namespace

const char* faultName(QuoteFault fault) {
  switch (fault) {
    case QuoteFault::Corrupt: return "corrupt";
    case QuoteFault::Short: return "short";
    case QuoteFault::Empty: return "empty";
    case QuoteFault::Silent: return "silent";
    case QuoteFault::Drop: return "drop";
  }
  return "?";
}

void QuoteFaultPlan::add(qint16 type, QuoteFault fault, int first) {
  rules_[type] = Rule{fault, std::max(first, 0), 0};
}

bool QuoteFaultPlan::parse(const QString& text, QString* error) {
  QuoteFaultPlan plan;
  for (const QString& item : text.split(',', Qt::SkipEmptyParts)) {
    const QStringList parts = item.split(':');
    bool typeOk = false;
    const int type = parts.value(0).trimmed().toInt(&typeOk);
    const std::optional<QuoteFault> fault = faultNamed(parts.value(1));
    bool countOk = true;
    int first = 1;
    if (parts.size() == 3) {
      const QString count = parts[2].trimmed().toLower();
      first = count == "all" ? kEvery : count.toInt(&countOk);
      countOk = countOk && (count == "all" || first > 0);
    }
    if (parts.size() < 2 || parts.size() > 3 || !typeOk || type <= 0 || type > 32767 || !fault || !countOk) {
      if (error) *error = QStringLiteral("not a fault \"%1\": use type:corrupt|short|empty|silent|drop[:count|all]").arg(item);
      return false;
    }
    plan.add(qint16(type), *fault, first);
  }
  *this = plan;
  return true;
}

std::optional<QuoteFault> QuoteFaultPlan::next(qint16 type) {
  auto it = rules_.find(type);
  if (it == rules_.end()) return std::nullopt;
  Rule& rule = *it;
  if (rule.first != kEvery && rule.seen >= rule.first) return std::nullopt;
  ++rule.seen;
  return rule.fault;
}

int QuoteFaultPlan::damaged(qint16 type) const { return rules_.value(type).seen; }

FaultyAnswer damagedAnswer(const QuoteAnswerFrame& answer, QuoteFault fault) {
  switch (fault) {
    case QuoteFault::Corrupt: {
      QuoteAnswerFrame a = answer;
      QByteArray stream = zlibCompressed(a.body);
      stream[stream.size() - 1] = char(stream[stream.size() - 1] ^ 0x5A);  // the Adler-32 check value
      a.compress = false;
      a.body = stream;
      a.rawLength = quint32(answer.body.size());
      QByteArray bytes = a.encode();
      bytes[17] = 1;  // announced as compressed
      return {bytes, false};
    }
    case QuoteFault::Short: {
      QuoteAnswerFrame a = answer;
      a.body.chop(std::max(1, a.body.size() / 3));
      a.wireLength.reset();
      a.rawLength.reset();
      return {a.encode(), false};
    }
    case QuoteFault::Empty: {
      QuoteAnswerFrame a = answer;
      a.body.clear();
      a.compress = false;
      a.wireLength.reset();
      a.rawLength.reset();
      return {a.encode(), false};
    }
    case QuoteFault::Silent:
      return {QByteArray(), false};
    case QuoteFault::Drop: {
      const QByteArray whole = answer.encode();
      return {whole.left(std::max(1, whole.size() / 2)), true};
    }
  }
  return {answer.encode(), false};
}

}  // namespace orvex::testing
