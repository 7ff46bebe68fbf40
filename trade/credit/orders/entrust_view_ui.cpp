// The order form's layout: one column of labels and one of fields in a
// scroll area of fixed width.
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/credit_tooltip.h"
#include "trade/credit/orders/entrust_view.h"
#include "trade/credit/common/x_line_edit.h"

namespace {

// Builds the widgets of the order form in code and gives them their texts. Small helpers create
// labels, fields and rows with the same look; setupUi places them in a two-column grid inside a
// scroll area, captions at the left and fields at the right. It then sets the tab order and calls
// retranslateUi last, because that writes to widgets and list entries which must already exist.
// Several labels and list positions are read back by the order code as numbers or indexes, so
// their form matters beyond looks.
constexpr int kFieldHeight = 23;

// The object name is what style sheets and findChild go by, so it is set for each label along with
// the font.
QLabel* label(QWidget* parent, const char* name, int points = 9) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(name));
  // Names and the gateway's texts land in these: never read as markup.
  l->setTextFormat(Qt::PlainText);
  l->setFont(CreditGlobal::cjkFont(points));
  return l;
}

QLabel* caption(QWidget* parent, const char* name) {
  QLabel* l = label(parent, name);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

// W needs a constructor taking the parent widget. The common height keeps the rows of the grid
// even.
template <class W>
W* field(QWidget* parent, const char* name) {
  auto* w = new W(parent);
  w->setObjectName(QLatin1String(name));
  w->setFixedHeight(kFieldHeight);
  w->setFont(CreditGlobal::cjkFont(9));
  return w;
}

// Puts several widgets side by side into the field column of row r. The number with each widget is
// its stretch factor: 0 keeps the natural width while others stretch. The grid takes ownership of
// the box.
QHBoxLayout* row(QGridLayout* grid, int r, std::initializer_list<std::pair<QWidget*, int>> widgets) {
  auto* box = new QHBoxLayout;
  box->setSpacing(2);
  for (const auto& w : widgets) box->addWidget(w.first, w.second);
  grid->addLayout(box, r, 1);
  return box;
}

QPushButton* fraction(QWidget* parent, const char* name) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setFixedHeight(kFieldHeight);
  b->setFont(CreditGlobal::cjkFont(9));
  // Five of these share one field column, so the side padding is dropped to leave room for their
  // texts.
  b->setStyleSheet(QStringLiteral("padding-left:0px;padding-right:0px;"));
  return b;
}

}  // namespace

void Ui_CEntrustView::setupUi(QWidget* form) {
  form->resize(245, 442);
  // Equal minimum and maximum fix the width at 245; only the height can change, up to 10000.
  form->setMinimumWidth(245);
  form->setMaximumWidth(245);
  form->setMaximumHeight(10000);
  form->setFocusPolicy(Qt::ClickFocus);
  verticalLayout = new QVBoxLayout(form);
  verticalLayout->setContentsMargins(1, 1, 1, 1);
  verticalLayout->setSpacing(1);
  scrollArea = new QScrollArea(form);
  scrollArea->setObjectName(QStringLiteral("scrollArea"));
  // The form's 245 less the layout margin of 1 on each side. A change of either width has to be
  // carried over to the other and to the contents below.
  scrollArea->setFixedWidth(243);
  scrollArea->setFrameShape(QFrame::NoFrame);
  scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The contents keep their own size instead of following the scroll area, which is why they are
  // given a width and adjusted before being handed over.
  scrollArea->setWidgetResizable(false);
  // Created without a parent: setWidget makes the scroll area its owner at the end.
  scrollAreaWidgetContents = new QWidget;
  scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
  auto* contents = new QVBoxLayout(scrollAreaWidgetContents);
  contents->setContentsMargins(4, 4, 4, 4);
  gridLayout = new QGridLayout;
  gridLayout->setHorizontalSpacing(6);
  gridLayout->setVerticalSpacing(1);
  gridLayout->setContentsMargins(0, 0, 0, 4);
  contents->addLayout(gridLayout);
  // The stretch takes up spare height, so the rows stay together at the top.
  contents->addStretch(1);
  QWidget* p = scrollAreaWidgetContents;

  stockCodeLbl = caption(p, "stockCodeLbl");
  // Not made by field(), as it uses the larger font of 11 points.
  stockCodeLedt = new XLineEdit(p);
  stockCodeLedt->setObjectName(QStringLiteral("stockCodeLedt"));
  stockCodeLedt->setFixedHeight(kFieldHeight);
  stockCodeLedt->setFont(CreditGlobal::cjkFont(11));
  gridLayout->addWidget(stockCodeLbl, 0, 0);
  gridLayout->addWidget(stockCodeLedt, 0, 1);

  stockNameLbl = caption(p, "stockNameLbl");
  stockNameShowLbl = label(p, "stockNameShowLbl");
  stockMarketShowLbl = label(p, "stockMarketShowLbl");
  stockFlagLbl = label(p, "stockFlagLbl");
  stockFlagLbl->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
  gridLayout->addWidget(stockNameLbl, 1, 0);
  // Name and market take the width they need; the flag gets the rest.
  row(gridLayout, 1, {{stockNameShowLbl, 0}, {stockMarketShowLbl, 0}, {stockFlagLbl, 1}});

  secuidLbl = caption(p, "secuidLbl");
  secuidCombx = field<QComboBox>(p, "secuidCombx");
  // Makes the drop-down open as a plain list below the box rather than as a menu laid over it.
  secuidCombx->setStyleSheet(QStringLiteral("QComboBox{combobox-popup:0;}"));
  gridLayout->addWidget(secuidLbl, 2, 0);
  gridLayout->addWidget(secuidCombx, 2, 1);

  entrustTypeLbl = caption(p, "entrustTypeLbl");
  entrustTypeCombx = field<QComboBox>(p, "entrustTypeCombx");
  gridLayout->addWidget(entrustTypeLbl, 3, 0);
  gridLayout->addWidget(entrustTypeCombx, 3, 1);

  entrustPriceLbl = caption(p, "entrustPriceLbl");
  entrustPriceDsbx = field<CDoubleSpinBox>(p, "entrustPriceDsbx");
  entrustPriceDsbx->setSingleStep(0.01);
  entrustPriceDsbx->setFocusPolicy(Qt::WheelFocus);
  entrustPriceDsbx->setContextMenuPolicy(Qt::NoContextMenu);
  // A typed price outside the range snaps to the nearest bound instead of going back to the
  // previous value.
  entrustPriceDsbx->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  gridLayout->addWidget(entrustPriceLbl, 4, 0);
  gridLayout->addWidget(entrustPriceDsbx, 4, 1);

  uppriceLbl = label(p, "uppriceLbl");
  // typeChanged reads this label and lowerPriceShowLbl back as numbers, so they must hold a bare
  // price without a unit. The placeholder dash parses as 0.
  upperPriceShowLbl = label(p, "upperPriceShowLbl");
  upperPriceShowLbl->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
  lowerPriceLbl = label(p, "lowerPriceLbl");
  lowerPriceShowLbl = label(p, "lowerPriceShowLbl");
  lowerPriceShowLbl->setStyleSheet(QStringLiteral("color: rgb(55, 150, 55);"));
  // The stretch factors give each price twice the width of its caption. Row 5 has nothing in the
  // caption column.
  row(gridLayout, 5, {{uppriceLbl, 2}, {upperPriceShowLbl, 4}, {lowerPriceLbl, 2}, {lowerPriceShowLbl, 4}});

  availableVolumeLbl = label(p, "availableVolumeLbl");
  // The fraction buttons take their maximum from this label's text and do nothing unless it is
  // plain digits, so a unit must not be added to it.
  availableVolumeShowLbl = label(p, "availableVolumeShowLbl");
  row(gridLayout, 6, {{availableVolumeLbl, 1}, {availableVolumeShowLbl, 4}});

  entrustVolumeLbl = caption(p, "entrustVolumeLbl");
  entrustVolumeDsbx = field<QSpinBox>(p, "entrustVolumeDsbx");
  // The upper bound fits an int, which is what the spin box holds. The step of 100 applies to the
  // arrows and the wheel; odd quantities can still be typed.
  entrustVolumeDsbx->setRange(0, 100000000);
  entrustVolumeDsbx->setSingleStep(100);
  entrustVolumeDsbx->setContextMenuPolicy(Qt::NoContextMenu);
  entrustVolumeDsbx->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  gridLayout->addWidget(entrustVolumeLbl, 7, 0);
  gridLayout->addWidget(entrustVolumeDsbx, 7, 1);

  entrustAllBtn = fraction(p, "entrustAllBtn");
  entrustHalfBtn = fraction(p, "entrustHalfBtn");
  entrustOneThirdBtn = fraction(p, "entrustOneThirdBtn");
  entrustQuarterBtn = fraction(p, "entrustQuarterBtn");
  entrustOneFifthBtn = fraction(p, "entrustOneFifthBtn");
  row(gridLayout, 8, {{entrustAllBtn, 1}, {entrustHalfBtn, 1}, {entrustOneThirdBtn, 1}, {entrustQuarterBtn, 1},
                      {entrustOneFifthBtn, 1}});

  cutStrategyLbl = caption(p, "cutStrategyLbl");
  cutStrategyCombx = field<QComboBox>(p, "cutStrategyCombx");
  // Three empty entries, because retranslateUi names them with setItemText, which changes existing
  // entries but adds none. Their positions are the strategy numbers 0, 1 and 2 that the splitting
  // code tests.
  cutStrategyCombx->addItems({QString(), QString(), QString()});
  gridLayout->addWidget(cutStrategyLbl, 9, 0);
  gridLayout->addWidget(cutStrategyCombx, 9, 1);

  upLimitLbl = caption(p, "upLimitLbl");
  upLimitLedt = field<QLineEdit>(p, "upLimitLedt");
  // The largest maximum that setOrderLimits hands out; onCutStrategyChanged lowers it for stocks
  // with a smaller one.
  upLimitLedt->setText(QStringLiteral("1000000"));
  gridLayout->addWidget(upLimitLbl, 10, 0);
  gridLayout->addWidget(upLimitLedt, 10, 1);

  decreaseOrDownLimitLbl = caption(p, "decreaseOrDownLimitLbl");
  decreaseOrDownLimitLedt = field<QLineEdit>(p, "decreaseOrDownLimitLedt");
  decreaseOrDownLimitLedt->setText(QStringLiteral("100"));
  gridLayout->addWidget(decreaseOrDownLimitLbl, 11, 0);
  gridLayout->addWidget(decreaseOrDownLimitLedt, 11, 1);

  // typeChanged hides this caption and its value for market types and shows them again for the
  // others.
  entrustCosNotifytLbl = caption(p, "entrustCosNotifytLbl");
  entrustCostShowLbl = label(p, "entrustCostShowLbl");
  gridLayout->addWidget(entrustCosNotifytLbl, 12, 0);
  gridLayout->addWidget(entrustCostShowLbl, 12, 1);

  entrustVolumeNotifyLbl = caption(p, "entrustVolumeNotifyLbl");
  entrustVolumeShowLbl = label(p, "entrustVolumeShowLbl");
  gridLayout->addWidget(entrustVolumeNotifyLbl, 13, 0);
  gridLayout->addWidget(entrustVolumeShowLbl, 13, 1);

  // canBuyUpdated fills the value only for credit type 2, from a different position of the answer
  // for each side.
  shortSellLbl = label(p, "shortSellLbl");
  shortSellShowLbl = label(p, "shortSellShowLbl");
  row(gridLayout, 14, {{shortSellLbl, 0}, {shortSellShowLbl, 1}});

  resetInputLbl = caption(p, "resetInputLbl");
  // label() sets plain text, but retranslateUi gives this one an underline tag, which would
  // otherwise be shown literally.
  resetInputLbl->setTextFormat(Qt::RichText);
  resetInputLbl->setCursor(Qt::PointingHandCursor);
  // A label takes no focus by default; this lets it be reached by click and by Tab.
  resetInputLbl->setFocusPolicy(Qt::StrongFocus);
  entrustBtn = new QPushButton(p);
  entrustBtn->setObjectName(QStringLiteral("entrustBtn"));
  entrustBtn->setFixedHeight(28);
  entrustBtn->setFont(CreditGlobal::cjkFont(11));
  gridLayout->addWidget(resetInputLbl, 15, 0);
  gridLayout->addWidget(entrustBtn, 15, 1);

  scrollAreaWidgetContents->setFixedWidth(243);
  // The scroll area will not resize the contents, so they are brought to the size their layout
  // asks for here. The layout is complete before setWidget, as Qt requires for the widget to be
  // visible.
  scrollAreaWidgetContents->adjustSize();
  scrollArea->setWidget(scrollAreaWidgetContents);
  verticalLayout->addWidget(scrollArea);

  // Each call puts its second widget right after its first, so the calls form a chain and must
  // stay in this order. Code, price, quantity and the order button come first; type, account and
  // the fraction buttons follow.
  QWidget::setTabOrder(stockCodeLedt, entrustPriceDsbx);
  QWidget::setTabOrder(entrustPriceDsbx, entrustVolumeDsbx);
  QWidget::setTabOrder(entrustVolumeDsbx, entrustBtn);
  QWidget::setTabOrder(entrustBtn, entrustTypeCombx);
  QWidget::setTabOrder(entrustTypeCombx, secuidCombx);
  QWidget::setTabOrder(secuidCombx, entrustAllBtn);
  QWidget::setTabOrder(entrustAllBtn, entrustHalfBtn);
  QWidget::setTabOrder(entrustHalfBtn, entrustOneThirdBtn);
  QWidget::setTabOrder(entrustOneThirdBtn, entrustQuarterBtn);
  QWidget::setTabOrder(entrustQuarterBtn, entrustOneFifthBtn);
  retranslateUi(form);
}

// Sets the fixed texts and also resets changing ones: the type list, the price limits, the stock
// name and the order button. Calling it again on a filled form therefore drops what those showed.
void Ui_CEntrustView::retranslateUi(QWidget* form) {
  // Looks texts up in the context "CEntrustView", the same one the price-type tables are marked
  // with.
  auto tr = [](const char* text) { return QCoreApplication::translate("CEntrustView", text); };
  form->setWindowTitle(QStringLiteral("CWtModule"));
  stockCodeLbl->setText(tr("代码"));
  stockNameLbl->setText(tr("名称"));
  stockNameShowLbl->setText(QStringLiteral("-"));
  secuidLbl->setText(tr("股东"));
  entrustTypeLbl->setText(tr("类型"));
  // Back to the limit type alone, at index 0 where the other methods expect it, until
  // fillPriceTypeByMarket loads the market's list.
  entrustTypeCombx->clear();
  entrustTypeCombx->addItem(tr("限价委托"));
  entrustPriceLbl->setText(tr("价格"));
  uppriceLbl->setText(tr("涨停"));
  upperPriceShowLbl->setText(QStringLiteral("-"));
  lowerPriceLbl->setText(tr("跌停"));
  lowerPriceShowLbl->setText(QStringLiteral("-"));
  availableVolumeLbl->setText(tr("可买"));
  entrustVolumeLbl->setText(tr("数量"));
  entrustAllBtn->setText(tr("全仓"));
  entrustHalfBtn->setText(QStringLiteral("1/2"));
  entrustOneThirdBtn->setText(QStringLiteral("1/3"));
  entrustQuarterBtn->setText(QStringLiteral("1/4"));
  entrustOneFifthBtn->setText(QStringLiteral("1/5"));
  cutStrategyLbl->setText(tr("拆单策略"));
  cutStrategyCombx->setItemText(0, tr("固定数量"));
  cutStrategyCombx->setItemText(1, tr("区间随机"));
  cutStrategyCombx->setItemText(2, tr("数量递减"));
  // The text for the fixed-quantity strategy, which is entry 0. The caption of the second limit is
  // not set here; onCutStrategyChanged supplies it for the strategies that show it.
  upLimitLbl->setText(tr("单笔数"));
  entrustCosNotifytLbl->setText(tr("金额"));
  entrustVolumeNotifyLbl->setText(tr("数量"));
  resetInputLbl->setText(QStringLiteral("<u>%1</u>").arg(tr("重填")));
  entrustBtn->setText(tr("买入"));
}
