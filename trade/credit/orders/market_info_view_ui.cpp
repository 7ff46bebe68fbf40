// The quote panel's form: the order-book list over the price labels and
// the three rows of limit and after-hours figures.
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "trade/credit/common/credit_global.h"
#include "trade/credit/orders/market_info_view.h"

namespace {

// The object name repeats the member's name, so style sheets and findChild can address the label.
// The text is left for the caller or retranslateUi.
QLabel* label(QWidget* parent, const char* name, int points) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(name));
  l->setFont(CreditGlobal::cjkFont(points));
  return l;
}

// Fills the caller's caption and value pointers by reference, so the form's members are set as the
// row is built. The returned layout has no parent until the caller adds it to one.
QHBoxLayout* figureRow(QWidget* parent, QLabel*& caption, const char* captionName, QLabel*& value,
                       const char* valueName) {
  auto* row = new QHBoxLayout();
  row->setContentsMargins(5, 0, 0, 0);
  caption = label(parent, captionName, 9);
  value = label(parent, valueName, 9);
  value->setText(QStringLiteral("-"));
  row->addWidget(caption);
  // Stretch 1 gives the spare width to the value; the caption keeps its own.
  row->addWidget(value, 1);
  return row;
}

}  // namespace

// Builds the widgets from the outside in and has to run before any member is used, since the
// pointers are null until then. Captions come last, from retranslateUi.
void Ui_CMarketInfoView::setupUi(QWidget* panel) {
  panel->setObjectName(QStringLiteral("CMarketInfoView"));
  panel->resize(200, 316);
  // Minimum and maximum width are both 200, which fixes the width and leaves the height free.
  panel->setMinimumSize(200, 0);
  panel->setMaximumSize(200, 10000);
  panel->setFont(CreditGlobal::cjkFont(11));
  verticalLayout = new QVBoxLayout(panel);
  verticalLayout->setContentsMargins(0, 0, 0, 0);

  scrollArea = new QScrollArea(panel);
  scrollArea->setObjectName(QStringLiteral("scrollArea"));
  scrollArea->setFrameShape(QFrame::NoFrame);
  scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The area will not fit the contents to itself, so they are given their size by hand below.
  scrollArea->setWidgetResizable(false);
  // Created without a parent; setWidget hands it to the scroll area at the end.
  scrollAreaWidgetContents = new QWidget();
  scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
  contentsLayout = new QVBoxLayout(scrollAreaWidgetContents);
  contentsLayout->setContentsMargins(0, 0, 0, 0);
  contentsLayout->setSpacing(1);

  aksAndBidPriceList = new QListWidget(scrollAreaWidgetContents);
  aksAndBidPriceList->setObjectName(QStringLiteral("aksAndBidPriceList"));
  // Ten rows of 20 pixels from initList take 200 of these 215, so the whole book fits without a
  // scroll bar.
  aksAndBidPriceList->setFixedHeight(215);
  aksAndBidPriceList->setFont(CreditGlobal::cjkFont(9));
  // A clicked row would otherwise keep the selection colour behind its prices.
  aksAndBidPriceList->setStyleSheet(QStringLiteral("QListWidget::item:selected { background:transparent;}"));
  aksAndBidPriceList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  aksAndBidPriceList->setResizeMode(QListView::Adjust);
  contentsLayout->addWidget(aksAndBidPriceList);

  gridLayout = new QGridLayout();
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  gridLayout->setSpacing(6);
  // Has to follow setSpacing, which sets both directions: the rows stay 6 apart and the columns go
  // down to 2.
  gridLayout->setHorizontalSpacing(2);
  gridLayout->setContentsMargins(5, 0, 9, 0);
  QWidget* c = scrollAreaWidgetContents;
  lastPriceLbl = label(c, "lastPriceLbl", 9);
  lastPriceShowLbl = label(c, "lastPriceShowLbl", 9);
  upLmtLbl = label(c, "upLmtLbl", 9);
  upLmtShowLbl = label(c, "upLmtShowLbl", 9);
  increasePercentLbl = label(c, "increasePercentLbl", 9);
  increasePercentShowLbl = label(c, "increasePercentShowLbl", 9);
  downLmtLbl = label(c, "downLmtLbl", 9);
  downLmtShowLbl = label(c, "downLmtShowLbl", 9);
  for (QLabel* value : {lastPriceShowLbl, upLmtShowLbl, increasePercentShowLbl, downLmtShowLbl})
    value->setText(QStringLiteral("-"));
  // The same three labels that the view's event filter makes clickable. The percentage is no price
  // and keeps the normal cursor.
  for (QLabel* clickable : {lastPriceShowLbl, upLmtShowLbl, downLmtShowLbl}) clickable->setCursor(Qt::PointingHandCursor);
  gridLayout->addWidget(lastPriceLbl, 0, 0);
  gridLayout->addWidget(lastPriceShowLbl, 0, 1);
  gridLayout->addWidget(upLmtLbl, 0, 2);
  gridLayout->addWidget(upLmtShowLbl, 0, 3);
  gridLayout->addWidget(increasePercentLbl, 1, 0);
  gridLayout->addWidget(increasePercentShowLbl, 1, 1);
  gridLayout->addWidget(downLmtLbl, 1, 2);
  gridLayout->addWidget(downLmtShowLbl, 1, 3);
  // Even columns hold captions with stretch 1, odd columns values with stretch 2, so the values
  // get twice the share of the spare width.
  for (int column = 0; column < 4; ++column) gridLayout->setColumnStretch(column, column % 2 ? 2 : 1);
  contentsLayout->addLayout(gridLayout);

  // These three rows exist from the start, but the view's constructor hides their labels through
  // resetMarketData. They appear when showStockInfo finds figures for them.
  maxriserateLayout = figureRow(c, maxriserateLbl, "maxriserateLbl", maxriserateShowLbl, "maxriserateShowLbl");
  phVolumeLayout = figureRow(c, phVolumeLbl, "phVolumeLbl", phVolumeShowLbl, "phVolumeShowLbl");
  phAmountLayout = figureRow(c, phAmountLbl, "phAmountLbl", phAmountShowLbl, "phAmountShowLbl");
  contentsLayout->addLayout(maxriserateLayout);
  contentsLayout->addLayout(phVolumeLayout);
  contentsLayout->addLayout(phAmountLayout);
  // Takes up the spare height, so the rows stay together at the top when optional labels are
  // hidden.
  verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
  contentsLayout->addItem(verticalSpacer);

  // Not resized with the area: as wide as the panel, as high as its rows.
  scrollAreaWidgetContents->resize(200, qMax(316, scrollAreaWidgetContents->sizeHint().height()));
  // The contents are complete and sized by now, and the scroll area becomes their owner.
  scrollArea->setWidget(scrollAreaWidgetContents);
  verticalLayout->addWidget(scrollArea);
  retranslateUi(panel);
}

// Sets the title and captions but no value label, so it can run again without wiping a quote. The
// literals are the lookup keys: changing one loses its translation, and without a translation the
// literal itself is shown.
void Ui_CMarketInfoView::retranslateUi(QWidget* panel) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("CMarketInfoView", text); };
  panel->setWindowTitle(tr("Hqpk"));
  lastPriceLbl->setText(tr("现价:"));
  upLmtLbl->setText(tr("涨停:"));
  increasePercentLbl->setText(tr("涨幅:"));
  downLmtLbl->setText(tr("跌停:"));
  maxriserateLbl->setText(tr("涨跌幅限制："));
  phVolumeLbl->setText(tr("盘后量"));
  phAmountLbl->setText(tr("盘后额"));
}
