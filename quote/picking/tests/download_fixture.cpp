/*
 * Prepares a connected test market for the download dialog tests and decodes the request frames
 * the server recorded. Setup fills the market before connecting and then remembers how many
 * requests have arrived, so that later queries skip the connection's own traffic. Tests build a
 * dialog, act on it, and read its requests back through the frame decoders.
 */
#include "quote/picking/tests/download_fixture.h"

#include <QDir>

#include "quote/facade/config.h"
#include "testing/analysis_dialog_standins.h"
#include "testing/bytes_at.h"
#include "testing/recording_dialog.h"
#include "testing/wait.h"

namespace downloadtest {

using orvex::testing::bytesAt;

// The 32-byte code field starts at offset 2, which puts the period at 34; the last field ends at
// 46, so the payload needs at least 46 bytes. A code that fills its field needs no terminating
// zero.
BarsAsked barsAsked(const orvex::testing::QuoteRequestFrame& frame) {
  const QByteArray& p = frame.payload;
  BarsAsked out;
  out.setcode = bytesAt<qint16>(p, 0);
  out.code = QByteArray(p.constData() + 2, int(qstrnlen(p.constData() + 2, 32)));
  out.period = bytesAt<qint16>(p, 34);
  out.multiplier = bytesAt<qint16>(p, 36);
  out.from = bytesAt<quint32>(p, 38);
  out.to = bytesAt<quint32>(p, 42);
  return out;
}

QList<QByteArray> snapshotCodes(const orvex::testing::QuoteRequestFrame& frame) {
  QList<QByteArray> codes;
  const int n = bytesAt<qint16>(frame.payload, 0);
  // Records are 33 bytes: one leading byte, skipped here, and a 32-byte code. The size check stops
  // at the last whole record: a count of 3 in a 70-byte payload yields two codes, as the third
  // would end at 101.
  for (int i = 0; i < n && 2 + 33 * (i + 1) <= frame.payload.size(); ++i) {
    const char* c = frame.payload.constData() + 2 + 33 * i + 1;
    codes << QByteArray(c, int(qstrnlen(c, 32)));
  }
  return codes;
}

void DownloadFixture::SetUp() {
  // A test that sets its own adjustment before setup keeps it, and then extra has no effect.
  if (!adjustMarket) {
    const int count = extra;
    adjustMarket = [count](orvex::testing::QuoteMarket& m) {
      const orvex::testing::QuoteMarket more = orvex::testing::QuoteMarket::withExtraStocks(count);
      // Skips as many leading stocks as the standard market has, so that those are not appended a
      // second time.
      m.stocks += more.stocks.mid(orvex::testing::QuoteMarket::standard().stocks.size());
      m.codePageSize = 1000;
    };
  }
  // A fatal failure inside a called function returns from that function alone; the wrapper ends
  // this setup too.
  ASSERT_NO_FATAL_FAILURE(PanelFixture::SetUp());
  ASSERT_NO_FATAL_FAILURE(connectMarket());
  orvex::testing::registerAnalysisDialogStandIns();
  orvex::testing::RecordingDialog::reset();
  responder = std::make_unique<orvex::testing::DialogResponder>();
  // Taken last, so requests made while connecting are not counted as the dialog's.
  mark = server.requests().size();
}

void DownloadFixture::TearDown() {
  responder.reset();
  orvex::testing::RecordingDialog::reset();
  PanelFixture::TearDown();
}

std::unique_ptr<Orvex::CDownloadDlg> DownloadFixture::makeDialog() {
  return std::make_unique<Orvex::CDownloadDlg>(*context, "screen", "message");
}

QVector<Orvex::tagCodeWithMultiNames> DownloadFixture::extraStocks(int n) const {
  QVector<Orvex::tagCodeWithMultiNames> out;
  // Codes run upwards from 603000, so extraStocks(5)[4] is 603004 and a shorter list is the start
  // of a longer one.
  for (int i = 0; i < n; ++i)
    out << stock(1, QByteArray::number(603000 + i).constData());
  return out;
}

QList<orvex::testing::QuoteRequestFrame> DownloadFixture::requestsOf(qint16 type, int from) const {
  QList<orvex::testing::QuoteRequestFrame> out;
  const QList<orvex::testing::QuoteRequestFrame> all = server.requests();
  // A start index below the mark is raised to it.
  for (int i = std::max(from, mark); i < all.size(); ++i)
    if (all[i].type == type) out << all[i];
  return out;
}

bool DownloadFixture::waitIdle(const Orvex::CDownloadDlg& dialog, int timeoutMs) const {
  return orvex::testing::waitUntil([&] { return !dialog.isDownloading(); }, timeoutMs);
}

QString DownloadFixture::historyFile() const {
  return context->config().userConfigPath().absoluteFilePath(QStringLiteral("history"));
}

QString DownloadFixture::customXml() const {
  return folders.homeFile(QStringLiteral("userdata/custom.xml"));
}

}  // namespace downloadtest
