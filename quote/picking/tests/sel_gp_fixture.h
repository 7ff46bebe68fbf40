#pragma once
// The condition stock-picking dialogs over the library's own communicator,
// connected to the loopback quote server's market (the panels' market with
// `extra` more Shanghai stocks, codes 603000 up), with the shipped formula
// store and the function plug-in, local history read by the formula
// kernel, a message-box responder and the picking clock fixed at
// 2024-03-01 15:00 (`now`; makeDialog moves it a minute on, as the user
// takes a while between opening the dialog and adding a condition).

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVector>

#include <memory>
#include <vector>

#include "quote/comm/quote_records.h"
#include "quote/panels/tests/panel_fixture.h"
#include "quote/picking/my_sel_gp_dlg.h"
#include "testing/dialog_responder.h"

class QTreeWidgetItem;
class QWidget;

namespace selgptest {

class SelGpFixture : public panelstest::PanelFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<Orvex::CMySelGpDlg> makeDialog();
  // The first n of the extra stocks, in code order.
  QVector<Orvex::tagCodeWithMultiNames> extraStocks(int n) const;
  // The leaf of top-level node `top` (0-3) whose index role is `index`.
  static QTreeWidgetItem* leaf(const Orvex::CMySelGpDlg& dialog, int top, int index);
  // The leaf of top-level node `top` whose text is `text`.
  static QTreeWidgetItem* leaf(const Orvex::CMySelGpDlg& dialog, int top, const QString& text);
  // The position of a formula of set 0 or 1 in its set; -1.
  int formulaIndex(short set, const char* code) const;
  // Day bars on the n weekdays ending at `last`, closes rising from `first`.
  static std::vector<Orvex::AnalyData> dayBars(int n, const QDate& last, double first);
  void storeBars(const Orvex::tagCodeWithMultiNames& stock, const std::vector<Orvex::AnalyData>& bars);
  // A user block holding the stocks; its position in the block list.
  int makeBlock(const char* name, const QVector<Orvex::tagCodeWithMultiNames>& stocks);
  // Requests of `type` the server read after the first `from` requests.
  QList<orvex::testing::QuoteRequestFrame> requestsOf(qint16 type, int from = 0) const;
  // The stocks of block 9999, in order.
  QStringList resultCodes();
  static QStringList codes(const QVector<Orvex::tagCodeWithMultiNames>& stocks);
  QString planFolder() const;
  // Grabs the widget in both shipped skins to <name>_<skin>.png.
  bool screenshots(QWidget* widget, const QString& name);

  static const QDateTime kNow;
  QDateTime now = kNow;
  int extra = 20;
  std::unique_ptr<orvex::testing::DialogResponder> responder;
  int mark = 0;  // requests served before the test's own
};

}  // namespace selgptest
