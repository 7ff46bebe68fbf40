/*
 * Paints a one-line heading strip from a name and two dates. An attribute carrying a TJInfo fills
 * the name, dates and statistics together; an integer attribute, set directly or unpacked from an
 * inner-group message, replaces only the name once domainName has looked it up. Both paths ask the
 * host to repaint, and paintEvent builds its text from the stored fields. Until a name is stored,
 * domain changes are dropped and nothing is painted.
 */
#include "quote/strategy/tj_info_title.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPainter>
#include <QWidget>

#include "quote/comm/user_block.h"
#include "quote/facade/block_records.h"
#include "quote/facade/config.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/panels/base/listed_message.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/quote_link.h"
#include "quote/services/pinyin.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

[[maybe_unused]] const PanelMaker registered = SetPanelMaker(TJInfoTitle::kKind, &MakePanel<TJInfoTitle>);

constexpr double kStripHeight = 30;
constexpr int kTextFlags = 257;  // left aligned, one line

}  // namespace

TJInfoTitle::TJInfoTitle(COrvexWidget* host) : CBasePanel(host) {
  connect(&endpoint(), &LocalCommunication::EndPoint::messageReceived, this,
          [this](QByteArray topic, QByteArray message, QByteArray) { onModuleMessage(topic, message); });
}

TJInfoTitle::~TJInfoTitle() = default;

bool TJInfoTitle::create() { return true; }

void TJInfoTitle::setPanelAttributeValue(PanelAttibute id, const TJInfo* value) {
  if (id != kAttribute || !value)
    return;
  name_ = value->name;
  start_ = value->start;
  end_ = value->end;
  stocks_ = value->stocks;
  if (QWidget* h = host())
    h->update();
}

void TJInfoTitle::setPanelAttributeValue(PanelAttibute id, int value) {
  // Before a calculation there is nothing to head.
  if (id != kAttributeDomain || name_.isEmpty())
    return;
  const QString name = domainName(value);
  // An unknown domain keeps the old name, and an unchanged name costs no repaint.
  if (name.isEmpty() || name == name_)
    return;
  name_ = name;
  if (QWidget* h = host())
    h->update();
}

// The list's domain as its linked panels are told it.
void TJInfoTitle::onModuleMessage(const QByteArray& topic, const QByteArray& message) {
  const QJsonObject object = listedInnerMessage(*this, topic, message);
  if (object.value(QStringLiteral("cmd")).toString() != QLatin1String("AttributeChanged") ||
      object.value(QStringLiteral("key")).toInt(0) != kAttributeDomain)
    return;
  // A missing value reads as -1, which lies in no block range and ends in the getGPType lookup.
  setPanelAttributeValue(kAttributeDomain, object.value(QStringLiteral("value")).toInt(-1));
}

// The number's range picks the source, and a miss inside a block range returns an empty name
// without trying the next source. Domain 205 is the industry block whose index is 5; 1301 to 9999
// go to getGPType, as do numbers below 100.
QString TJInfoTitle::domainName(int domain) const {
  const CConfig& config = context().config();
  // Area, industry and concept blocks by their index in the block lists.
  const struct {
    int base, last;
    const QVector<BlockData>& blocks;
  } lists[] = {{100, 199, config.getAllAreaBlock()},
               {200, 299, config.getAllIndustryBlock()},
               {300, 1300, config.getAllConceptBlock()}};
  for (const auto& list : lists) {
    if (domain < list.base || domain > list.last)
      continue;
    // Matches the index stored in the block, not its position in the vector.
    for (const BlockData& block : list.blocks)
      if (list.base + block.index == domain)
        return GetStockNameByLocale(block.stock, QLocale());
    return QString();
  }
  if (domain > 9999) {
    QVector<UserBlock> blocks;
    context().quoteLink().GetBlock(blocks);
    for (const UserBlock& block : blocks)
      if (block.id == domain)
        return userBlockText(block.name);
    return QString();
  }
  return config.getGPType().value(domain);
}

QString TJInfoTitle::titleText() const {
  const QString format = QStringLiteral("yyyy.MM.dd");
  // The three-argument arg() fills the markers in one pass, so a name that itself contains "%2" is
  // not filled with a date.
  return tr("  %1 (%2-%3)阶段统计结果").arg(name_, start_.toString(format), end_.toString(format));
}

void TJInfoTitle::paintEvent(QPainter& painter) {
  if (name_.isEmpty())
    return;
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  const double w = width();
  skin->fillRect(painter, QRectF(0, 0, w, kStripHeight), QStringLiteral("GRIDTITLEBACK"));
  skin->drawText(painter, QRectF(0, 1, 500, 28), kTextFlags, QStringLiteral("GRIDTITLETEXT"),
                 QStringLiteral("GridTitle"), titleText());
  // Drawn after the fill, which also covers y 29 and would hide the line.
  skin->drawLine(painter, QStringLiteral("BORDER"), QPointF(0, 29), QPointF(w, 29), Qt::SolidLine, 1);
}

}  // namespace Orvex
