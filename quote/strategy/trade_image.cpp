/*
 * Shows a caption bar with one picture below it, chosen by a number that indexes tradePng. The
 * number arrives through setPanelAttributeValue, while inner-group messages are passed to the host
 * as attribute changes instead of being applied here. paintEvent derives the resource path from
 * the stored number each time, so the range is checked when painting and not when the number is
 * stored.
 */
#include "quote/strategy/trade_image.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

namespace Orvex {

// An entry's position is its picture number, so moving one changes what senders' numbers show: 12
// is tjd_zymc, the number TradeArray in trade_switch.cpp holds for "止盈卖出". The header's extern
// declaration gives this const list external linkage.
const QStringList tradePng = {
    "tjd_dsmr", "tjd_dsmc", "tjd_spmr", "tjd_spmc", "tjd_xpmr", "tjd_xpmc", "tjd_djmr", "tjd_djmc",
    "tjd_hdmr", "tjd_hlzy", "tjd_dwjc", "tjd_ftmc", "tjd_zymc", "tjd_zsmc", "tjd_lsjc", "tjd_lgch",
    "tjd_dyjc", "tjd_dych", "pz_cl",    "tp_cl",    "dmzm_cl",  "gmzm_cl",  "mesh_cl",  "dtzy_cl",
    "t0_cl",    "zncd_cl",  "znmd_cl",  "t0_zd",    "qjjy_zd",  "hgjy_zd",
};

namespace {

[[maybe_unused]] const PanelMaker registered = SetPanelMaker(CTradeImage::kKind, &MakePanel<CTradeImage>);

constexpr int kCaptionFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

}  // namespace

CTradeImage::CTradeImage(COrvexWidget* host) : CBasePanel(host) {
  connect(&endpoint(), &LocalCommunication::EndPoint::messageReceived, this, &CTradeImage::onModuleMessage);
}

CTradeImage::~CTradeImage() = default;

bool CTradeImage::create() { return true; }

void CTradeImage::setPanelAttributeValue(PanelAttibute id, int value) {
  if (id != kPicture)
    return;
  m_nPicture = value;
  if (QWidget* h = host())
    h->update();
}

QString CTradeImage::picturePath() const {
  if (m_nPicture < 0 || m_nPicture >= tradePng.size())
    return QString();
  return QStringLiteral(":/") + tradePng[m_nPicture];
}

void CTradeImage::onModuleMessage(QByteArray topic, QByteArray message) {
  // Without the first test, a panel that has no inner group would accept messages with an empty
  // topic.
  if (innerGroup().isEmpty() || topic != innerGroup())
    return;
  const QJsonDocument doc = QJsonDocument::fromJson(message);
  if (!doc.isObject())
    return;
  const QJsonObject object = doc.object();
  const QJsonValue cmd = object.value(QStringLiteral("cmd"));
  if (!cmd.isString() || cmd.toString() != QLatin1String("AttributeChanged"))
    return;
  // Any key is forwarded, not just kPicture, and a missing one goes out as 0.
  if (COrvexWidget* h = orvexHost())
    h->setPanelAttribute(PanelAttibute(object.value(QStringLiteral("key")).toInt(0)), object.value(QStringLiteral("value")));
}

void CTradeImage::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  const QRectF panel(x(), y(), width(), height());
  skin->fillRect(painter, panel, QStringLiteral("BACK"));
  skin->drawRect(painter, panel, QStringLiteral("BORDER"), Qt::SolidLine, 1);
  const QRectF caption(x(), y(), width(), kCaptionHeight);
  skin->fillRect(painter, caption, QStringLiteral("BACK"));
  skin->drawRect(painter, caption, QStringLiteral("BORDER"), Qt::SolidLine, 1);
  skin->drawText(painter, QRectF(x() + 5, y(), width() - 5, kCaptionHeight), kCaptionFlags, QStringLiteral("TXT"),
                 QStringLiteral("StockText"), tr("说明图"));
  const QString path = picturePath();
  // At a height of 35 or less the target rectangle below would be empty or negative.
  if (path.isEmpty() || height() <= kCaptionHeight)
    return;
  const QPixmap pixmap(path);
  if (pixmap.isNull())
    return;
  // Stretches the picture without keeping its proportions; one of 440 x 320 appears unscaled in a
  // panel of 440 x 355.
  painter.drawPixmap(QRectF(x(), y() + kCaptionHeight, width(), height() - kCaptionHeight), pixmap,
                     QRectF(pixmap.rect()));
}

}  // namespace Orvex
