#pragma once
// The quote boards' tests: the panels' loopback market fixture in
// Shanghai's time zone with a board of kind 2 in a host, what a paint of it
// draws, and skins of every stock-info style.

#include <QColor>
#include <QPointF>
#include <QString>
#include <QVector>

#include <memory>

#include "quote/boards/pk_panel.h"
#include "quote/panels/tests/panel_fixture.h"

namespace boardstest {

// The main board with its records open to the tests that set them.
class BoardProbe : public Orvex::CPTPKPanel {
 public:
  using CPTPKPanel::CPTPKPanel;
  using CPTPKPanel::baseInfo_;
  using CPTPKPanel::closed_;
  using CPTPKPanel::hasBaseInfo_;
  using CPTPKPanel::hasStkInfo_;
  using CPTPKPanel::isBond_;
  using CPTPKPanel::isIndex_;
  using CPTPKPanel::snapshot_;
  using CPTPKPanel::stkInfo_;
  using CPTPKPanel::stock_;
};

// One text a paint drew.
struct Drawn {
  QString text;
  QColor color;
  QPointF at;  // baseline start
};

// Writes a float of the base data record at its byte offset.
void setBase(Orvex::BaseInfo& base, int offset, float value);

class BoardFixture : public panelstest::PanelFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A host of `size` showing a new board of `style` (the probe class).
  Orvex::COrvexWidget& addBoard(int style, QSize size = QSize(400, 300));
  BoardProbe& board(Orvex::COrvexWidget& host) const;
  // The texts of one paint of the host's board.
  QVector<Drawn> paint(Orvex::COrvexWidget& host) const;
  // The text drawn right after `label` (a cell's value); empty when none.
  static QString after(const QVector<Drawn>& drawn, const QString& label);
  static const Drawn* find(const QVector<Drawn>& drawn, const QString& text);
  // Loads the current skin's twin with stock-info style `style` and uses it.
  void useStockInfoStyle(int style);
  QColor color(const char* key) const;
  // A PNG of the host in build/tests/screenshots.
  void screenshot(Orvex::COrvexWidget& host, const QString& name) const;

  orvex::testing::FixedTimeZone shanghai{"Asia/Shanghai"};
  panelstest::PanelKindScope<BoardProbe> kind{2};
  std::vector<std::unique_ptr<Orvex::COrvexWidget>> hosts;
  QString skinName = QStringLiteral("dark");
};

}  // namespace boardstest
