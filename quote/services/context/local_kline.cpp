// Local coverage of day bars, the local relative-strength files and the
// provider's small helpers.
#include <QDate>
#include <QDir>
#include <QFile>

#include "quote/comm/quote_comm.h"
#include "quote/services/context/data_provider.h"
#include "quote/services/context/data_source.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/market_table.h"
#include "quote/services/quote_time.h"
#include "common/platform/file_kind.h"

namespace Orvex {

namespace {

// The RPS files name a market outside 0-24 as market 0.
QString marketCode(int setcode) {
  // The unsigned cast turns a negative setcode into a huge number, so one comparison catches both
  // ends of the range.
  return GetSetStr(unsigned(setcode) < unsigned(kMarketCount) ? setcode : 0);
}

QDate dateOf(int yyyymmdd) { return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100); }
bool weekend(const QDate& d) { return d.dayOfWeek() >= 6; }

// Rejects null and empty codes as well as separators and dots, so the result cannot leave the
// directory GetRpsData builds.
bool plainCode(const char* code) {
  if (!code || !*code)
    return false;
  for (const char* p = code; *p; ++p)
    if (!((*p >= '0' && *p <= '9') || (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')))
      return false;
  return true;
}

}  // namespace

// Writes nothing for a null p or an n below 1, but returns v in either case.
double SetDoubleArray(double* p, double v, int n) {
  for (int i = 0; p && i < n; ++i)
    p[i] = v;
  return v;
}

const FundBCode* GetFundBCode(const tagCode&) { return nullptr; }

bool isDrawFormular(short set) { return set == 0 || set == 1 || set == 10; }

// out is cleared first, so a refused code, an absent context or a file that does not open leaves
// it empty.
void GetRpsData(const char* code, short setcode, int days, int maFlag,
                std::vector<RpsFileRecord>& out) {
  out.clear();
  // The code becomes part of a path: plain letters and digits only.
  if (!plainCode(code) || strnlen(code, 33) > 32) {
    qWarning("GetRpsData: refused a code that is not plain letters and digits");
    return;
  }
  const provider::Source source = provider::current();
  if (!source.context)
    return;
  const QString name = QString("%1/%2/%3%4.dat")
                           .arg(maFlag ? "rpsMA" : "rps")
                           .arg(days)
                           .arg(marketCode(setcode), QString::fromLatin1(code));
  QFile file(source.context->config().userConfigPath().filePath(name));
  if (!orvex::platform::openPlainFile(file, QIODevice::ReadOnly, "local bars"))
    return;
  const QByteArray bytes = file.readAll();
  // The division drops an incomplete record at the end of the file, and the copy below takes only
  // the whole ones.
  out.resize(size_t(bytes.size()) / sizeof(RpsFileRecord));
  if (!out.empty())
    std::memcpy(out.data(), bytes.constData(), out.size() * sizeof(RpsFileRecord));
}

void GetSectionData(const tagCodeWithNkey& stock, int from, int to, std::vector<AnalyData>& out) {
  out.clear();
  const provider::Source source = provider::current();
  if (source.comm)
    source.comm->GetSectionRawAnalyData(stock, PERIOD_DAY, out, from, to);
}

// True when the bars read from readFrom to readTo cover from..to. A missing edge is accepted only
// if it is one or two weekend days.
bool TestGetSectionsData(const tagCodeWithNkey& stock, int readFrom, int to, int from, int readTo) {
  std::vector<AnalyData> bars;
  GetSectionData(stock, readFrom, readTo, bars);
  if (bars.empty())
    return false;
  const int first = int(bars.front().time), last = int(bars.back().time);
  if (from < first) {
    const int gap = first - from;
    const QDate d = dateOf(from);
    // With from = 20240106, a Saturday, and a first bar on 20240108, gap is 2 and both days are
    // weekend, so the start counts as covered.
    if (!((gap == 1 && weekend(d)) || (gap == 2 && weekend(d) && weekend(d.addDays(1)))))
      return false;
  }
  if (last < to) {
    const int gap = to - last;
    const QDate d = dateOf(to);
    if (!((gap == 1 && weekend(d)) || (gap == 2 && weekend(d) && weekend(d.addDays(-1)))))
      return false;
  }
  return true;
}

// Reads from ten calendar days before from up to the server's date, or the local date when the
// server gives none, so bars on both sides of the range can prove coverage.
bool TestLocalKLine(const tagCodeWithNkey& stock, int from, int to) {
  const provider::Source source = provider::current();
  const int server = source.comm ? source.comm->GetServerDate() : 0;
  const int today = server > 0 ? server : GetTimeLong(QDate::currentDate());
  return TestGetSectionsData(stock, GetTimeLong(dateOf(from).addDays(-10)), to, from, today);
}

// Returns the index of the bar dated date, or -1. The bars must ascend: the backward scan gives up
// at the first earlier bar. Index 0 is a valid hit, so test against -1.
int IsDayWork(int date, const std::vector<AnalyData>& bars) {
  for (int i = int(bars.size()) - 1; i >= 0; --i) {
    const int time = int(bars[size_t(i)].time);
    if (time == date)
      return i;
    if (time < date)
      return -1;
  }
  return -1;
}

}  // namespace Orvex
