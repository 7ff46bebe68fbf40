/*
 * Switches one strip between a title label and a code edit, driven by clicks, wizard results and
 * calls from the panel. Title changes go through showTitle, which ends in closeEntry, so setting a
 * title also dismisses an open entry. titleShown_ records that a domain or block title is in
 * force; meanwhile a new stock is stored but not titled, and clicks do not open the edit. The
 * stored stock_ is what the title returns to and what the edit starts from.
 */
#include "quote/panels/stock/stock_caption_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QVariant>

#include "quote/facade/block_records.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_types.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/keyguy/key_guy.h"
#include "quote/panels/stock/stock_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"

namespace Orvex {

namespace {

QString blockName(const QVector<BlockData>& blocks, int number) {
  if (number < 0 || number >= blocks.size())
    return QString();
  return GetStockNameByLocale(blocks[number].stock, QLocale());
}

// The code array need not end in a zero byte: qstrnlen stops at the array's size, so a full array
// is read whole and not beyond.
QString codeOf(const tagCode& stock) {
  return QString::fromUtf8(stock.code, int(qstrnlen(stock.code, sizeof stock.code)));
}

}  // namespace

CStockCaptionBar::CStockCaptionBar(CStockPanel* panel)
    : edit_(new QLineEdit(this)), label_(new QLabel(this)), panel_(panel) {
  if (objectName().isEmpty())
    setObjectName(QStringLiteral("CStockCaptionBar"));
  resize(563, 31);
  setMinimumSize(0, 30);
  edit_->setObjectName(QStringLiteral("lineEdit"));
  edit_->setGeometry(0, 0, 60, 30);
  edit_->setFrame(false);
  label_->setObjectName(QStringLiteral("label"));
  label_->setGeometry(0, 0, 140, 30);
  edit_->hide();
  if (QMetaType::type("Orvex::StockCodeType") == QMetaType::UnknownType)
    qRegisterMetaType<StockCodeType>("Orvex::StockCodeType");
  edit_->setProperty("filter", QVariant::fromValue(StockCodeType::all));
}

QString CStockCaptionBar::title() const { return label_->text(); }

CKeyGuy* CStockCaptionBar::keyGuy() const { return keyGuy_; }

QString CStockCaptionBar::stockTitle() const {
  return QStringLiteral("%1 %2").arg(codeOf(stock_), GetStockNameByLocale(stock_, QLocale()));
}

void CStockCaptionBar::setCurrentStock(const tagCodeWithMultiNames& stock) {
  stockValid_ = stock.nkey != panel_->context().invalidStock().nkey;
  if (!stockValid_)
    return;
  stock_ = stock;
  // A domain or block title must survive a stock change. stock_ is already updated here, so a
  // later setDomain(-1) titles the newest stock.
  if (!titleShown_)
    showTitle(stockTitle());
  edit_->setText(codeOf(stock_));
  closeEntry();
}

QString CStockCaptionBar::domainTitle(int domain) const {
  const CConfig& config = panel_->context().config();
  if (domain == -1)
    return stockTitle();
  if (domain >= 100 && domain <= 199)
    return blockName(config.getAllAreaBlock(), domain - 100);
  if (domain >= 200 && domain <= 299)
    return blockName(config.getAllIndustryBlock(), domain - 200);
  if (domain >= 300 && domain <= 1300)
    return blockName(config.getAllConceptBlock(), domain - 300);
  return config.getGPType().value(domain);
}

void CStockCaptionBar::setDomain(int domain) {
  titleShown_ = domain != -1;
  showTitle(domainTitle(domain));
}

void CStockCaptionBar::setBlock(const BlockData* block) {
  titleShown_ = block != nullptr;
  showTitle(block ? GetStockNameByLocale(block->stock, QLocale()) : stockTitle());
}

void CStockCaptionBar::showTitle(const QString& text) {
  label_->setText(text);
  label_->show();
  closeEntry();
}

void CStockCaptionBar::closeEntry() {
  edit_->hide();
  if (keyGuy_)
    keyGuy_->hide();
  update();
}

void CStockCaptionBar::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  // The click position and the edit's frame are both in this bar's coordinates, so they compare
  // directly, even while the edit is hidden.
  const bool inCode = edit_->frameGeometry().contains(event->localPos().toPoint());
  if (titleShown_ || event->button() != Qt::LeftButton || !inCode) {
    label_->show();
    closeEntry();
    return;
  }
  // Built on the first accepted click. The owner may delete the wizard before this bar; the
  // QPointer then reads null and the next click builds and connects another.
  if (!keyGuy_) {
    QWidget* host = panel_->host();
    QWidget* owner = host && host->parentWidget() ? host->parentWidget() : host;
    keyGuy_ = new CKeyGuy(panel_->context(), owner);
    keyGuy_->bindEdit(edit_, KEYGUY_BOTTOM);
    keyGuy_->setAutoComplete(true, 6);
    connect(keyGuy_, &CKeyGuy::keyguyFinished, this, &CStockCaptionBar::keyguyFinished);
  }
  edit_->setFocus(Qt::OtherFocusReason);
  // Text left from an abandoned entry is replaced by the current code, and selected so that the
  // first key typed overwrites it.
  edit_->setText(codeOf(stock_));
  edit_->selectAll();
  edit_->show();
  label_->hide();
}

void CStockCaptionBar::keyguyFinished(QJsonObject content) {
  label_->show();
  closeEntry();
  if (content.value(QStringLiteral("content_type")).toInt() != 3)
    return;
  tagCodeWithMultiNames chosen{};
  ParseStock(panel_->context(), content, chosen);
  if (chosen.nkey == stock_.nkey)
    return;
  // Order matters: the announcement takes no stock argument, so the panel must hold the chosen
  // stock before notifyStockChanged runs.
  panel_->setPanelAttributeValue(kAttributeStock, chosen);
  panel_->notifyStockChanged(true);
  setCurrentStock(chosen);
}

void CStockCaptionBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  edit_->setFixedHeight(height());
  label_->setFixedHeight(height());
}

}  // namespace Orvex
