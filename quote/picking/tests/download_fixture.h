#pragma once
// The download dialog over the library's own communicator, connected to the
// loopback quote server's market (the panels' market with 200 more Shanghai
// stocks unless a test changes it before SetUp), with a message-box
// responder and the chooser's recording stand-in listed.

#include <QList>
#include <QString>
#include <QVector>

#include <memory>

#include "quote/panels/tests/panel_fixture.h"
#include "quote/picking/download_dlg.h"
#include "testing/dialog_responder.h"

namespace downloadtest {

// One 1367 request as the server read it.
struct BarsAsked {
  qint16 setcode = 0;
  QByteArray code;
  qint16 period = 0;
  qint16 multiplier = 0;
  quint32 from = 0;
  quint32 to = 0;
};
BarsAsked barsAsked(const orvex::testing::QuoteRequestFrame& frame);
// The codes of one 1728 request.
QList<QByteArray> snapshotCodes(const orvex::testing::QuoteRequestFrame& frame);

class DownloadFixture : public panelstest::PanelFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<Orvex::CDownloadDlg> makeDialog();
  // The first n stocks of the extra ones (codes 603000 up), in code order.
  QVector<Orvex::tagCodeWithMultiNames> extraStocks(int n) const;
  // Requests of `type` the server read after the first `from` requests.
  QList<orvex::testing::QuoteRequestFrame> requestsOf(qint16 type, int from = 0) const;
  // Waits until the dialog's download ended.
  bool waitIdle(const Orvex::CDownloadDlg& dialog, int timeoutMs = 60000) const;
  QString historyFile() const;
  QString customXml() const;

  int extra = 200;
  std::unique_ptr<orvex::testing::DialogResponder> responder;
  int mark = 0;  // requests served before the test's own
};

}  // namespace downloadtest
