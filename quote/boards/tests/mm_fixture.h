#pragma once
// The bid/ask board's tests: the boards' loopback market (with a second
// STAR-market stock) connected at Level-1 or, with the server listed also
// as a Level-2 server, at Level-2; a board of kind 3 in a host with its
// records open to the tests, and what a paint of it draws.

#include <QColor>
#include <QRectF>
#include <QTime>
#include <QVector>

#include "quote/boards/mm_panel.h"
#include "quote/boards/tests/board_fixture.h"
#include "testing/recording_painter.h"

namespace boardstest {

class MMProbe : public Orvex::CPTMMPanel {
 public:
  using CPTMMPanel::CPTMMPanel;
  using CPTMMPanel::hasStkInfo_;
  using CPTMMPanel::isFutures_;
  using CPTMMPanel::isIndex_;
  using CPTMMPanel::m_nBuyQueueRow;
  using CPTMMPanel::m_nLevelCount;
  using CPTMMPanel::m_ptMouse;
  using CPTMMPanel::referencePrice_;
  using CPTMMPanel::snapshot_;
  using CPTMMPanel::stkInfo_;
  using CPTMMPanel::stockType_;
};

// Asks 10.01 .. 10.05 with volumes 100 .. 500, bids 9.99 .. 9.95 with 210 .. 1050.
void fillBook(Orvex::CurrStockDataEx& s);

class MMFixture : public BoardFixture {
 protected:
  // Connects at Level-1; Level-2 fixtures call connectLevel2 instead.
  void SetUp() override;
  void connectLevel2();

  // A host of `size` with a new bid/ask board of `style`.
  Orvex::COrvexWidget& addMM(int style, QSize size = QSize(300, 220));
  MMProbe& mm(Orvex::COrvexWidget& host) const { return *static_cast<MMProbe*>(host.panel()); }
  // A board of `style` showing `code` (Shanghai unless `setcode`) with an
  // empty book and a previous close of 10.
  MMProbe& showMM(int style, const char* code, QSize size = QSize(300, 220), qint16 setcode = 1);
  // Every record of one paint of the host's board.
  orvex::testing::RecordingDevice& record(Orvex::COrvexWidget& host);
  QVector<Drawn> texts() const;
  // The text of the last record equal to `text`; null when none.
  const Drawn* text(const QString& text) const;
  QVector<orvex::testing::RecordingDevice::Record> fills() const;

  // Stops the board taking pushed snapshots: its book is the test's.
  void detachPushes(MMProbe& b);

  // Set by a fixture's constructor: the connection's level and the
  // server's clock.
  bool level2 = false;
  QTime clock{10, 30, 1};

  panelstest::PanelKindScope<MMProbe> mmKind{3};
  std::unique_ptr<orvex::testing::RecordingDevice> device;
  QVector<Drawn> drawn;  // the texts of the last record
};

}  // namespace boardstest
