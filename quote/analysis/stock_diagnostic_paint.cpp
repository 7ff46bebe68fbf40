// Drawing of the stock diagnosis panel.
#include <QLocale>
#include <QPainter>
#include <QWidget>

#include <cmath>

#include "quote/analysis/stock_diagnostic_panel.h"
#include "quote/grid/report_grid.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignCenter;
constexpr double kTrackLeft = 155;
constexpr double kTrackWidth = 211;
const QString kText = QStringLiteral("StockDiagnosticText");
const QString kName = QStringLiteral("StockDiagNameColor");
const QString kRank = QStringLiteral("StockDiagnosticRankColor");
const QString kBorder = QStringLiteral("BORDER");
const QString kExam = QStringLiteral("StockDiagExam");
const QString kSmall = QStringLiteral("StockDiagTextSmall");
const QString kItem = QStringLiteral("StockDiagnosticItem");

const char* const kCaptions[CStockDiagnosticPanel::kScoreRows] = {
    QT_TRANSLATE_NOOP("Orvex::CStockDiagnosticPanel", "综    合:"),
    QT_TRANSLATE_NOOP("Orvex::CStockDiagnosticPanel", "成长能力:"),
    QT_TRANSLATE_NOOP("Orvex::CStockDiagnosticPanel", "盈利能力:"),
    QT_TRANSLATE_NOOP("Orvex::CStockDiagnosticPanel", "分红能力:"),
    QT_TRANSLATE_NOOP("Orvex::CStockDiagnosticPanel", "估值评价:"),
    QT_TRANSLATE_NOOP("Orvex::CStockDiagnosticPanel", "安 全 性:"),
    QT_TRANSLATE_NOOP("Orvex::CStockDiagnosticPanel", "主力动向:")};

double shown(double score) { return std::isnan(score) ? 0 : score; }

QString codeText(const tagCode& s) { return QString::fromLatin1(s.code, int(qstrnlen(s.code, sizeof s.code))); }

}  // namespace

void CStockDiagnosticPanel::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || width() < kMinWidth)
    return;
  const double top = y();
  skin->fillRect(painter, *this, QStringLiteral("BACK"));
  skin->drawRect(painter, QRectF(0, top, width(), 500), QStringLiteral("StockDiagBorder"), Qt::SolidLine, 1);
  if (rows_.size() < 2) {
    skin->drawText(painter, QRectF(0, top, width(), 500), kCentre, kRank, QStringLiteral("StockTextBig"),
                   QString::asprintf("%s无评级数据!", qPrintable(codeText(stock_))));
    return;
  }
  drawHeader(painter, top);
  drawScores(painter, top);
  drawGridArea(painter, top);
}

void CStockDiagnosticPanel::drawHeader(QPainter& painter, double top) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const double w = width();
  const double overall = rows_[0].score;
  skin->drawImage(painter, QRectF(1, top, w - 1, 90), QStringLiteral("sdInfoBg"));
  skin->drawImage(painter, QRectF(10, top + 47, 32, 32), QStringLiteral("sfInfoNote"));
  skin->drawText(painter, QRectF(52, top + 47, 220, 32), kLeft, kName, QStringLiteral("StockDiagNameCode"),
                 GetStockNameByLocale(stock_, QLocale()));
  skin->drawText(painter, QRectF(52, top + 47, 220, 32), kRight, QStringLiteral("StockDiagCodeColor"),
                 QStringLiteral("StockDiagNameCode"), codeText(stock_));
  DrawLevel(painter, QPointF(280, top + 49), overall);
  const struct {
    const char* label;
    double at;
  } terms[2] = {{QT_TR_NOOP("短期"), w - 285}, {QT_TR_NOOP("中期"), w - 150}};
  for (const auto& t : terms) {
    skin->drawText(painter, QRectF(t.at, top + 49, 130, 20), kLeft, kText, QStringLiteral("StockDiagText"),
                   tr(t.label));
    skin->drawImage(painter, QRectF(t.at + 40, top + 49, 90, 20), QStringLiteral("sdBand"));
    skin->drawImage(painter, QRectF(t.at + 60, top + 46, 5, 23), QStringLiteral("sdBar1"));
    skin->drawImage(painter, QRectF(t.at + 90, top + 46, 5, 23), QStringLiteral("sdBar2"));
  }
  skin->drawImage(painter, QRectF(1, top + 111, 155, 40), QStringLiteral("sdExamRes"));
  const double a = skin->drawText(painter, QRectF(160, top + 111, w - 160, 40), kLeft, kText, kExam,
                                  tr("综合评分: ")).width();
  DrawLevel(painter, QPointF(165 + a, top + 116), overall);
  const double b = skin->drawText(painter, QRectF(330, top + 111, w - 330, 40), kLeft, kText, kExam,
                                  tr("行业力道: ")).width();
  skin->drawText(painter, QRectF(330 + b, top + 111, w - 330 - b, 40), kLeft, kName, kExam,
                 QStringLiteral("60"));
  const double c = skin->drawText(painter, QRectF(398 + b, top + 111, w - 398 - b, 40), kLeft, kText, kExam,
                                  tr("所属行业:")).width();
  skin->drawText(painter, QRectF(398 + b + c, top + 111, w - 398 - b - c, 40), kLeft, kName, kExam,
                 tr("(%1业行业,共%2支股票)")
                     .arg(GetStockNameByLocale(block_.stock, QLocale()))
                     .arg(industryStocks_.size()));
}

void CStockDiagnosticPanel::drawScores(QPainter& painter, double top) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  skin->drawRect(painter, QRectF(60, top + 169, 406, 302), kBorder, Qt::SolidLine, 1);
  skin->fillRect(painter, QRectF(61, top + 170, 404, 36), QStringLiteral("StockDiagHead"));
  // Rows missing from a short answer show their caption only.
  for (int i = 0; i < kScoreRows; ++i)
    drawScoreRow(painter, i, top);
  skin->drawText(painter, QRectF(65, top + 435, 401, 38), kLeft, kText, kSmall, tr("综合排名:该只股票的综合排名"));
}

void CStockDiagnosticPanel::drawScoreRow(QPainter& painter, int i, double top) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const double r = top + 169 + 38 * i;
  skin->drawText(painter, QRectF(65, r, 401, 38), kLeft, kText, kItem, tr(kCaptions[i]));
  skin->gradientFill(painter, QRectF(kTrackLeft, r + 10, kTrackWidth, 18), QStringLiteral("StockDiagFillColor1"),
                     QStringLiteral("StockDiagFillColor2"), Qt::Horizontal, true);
  if (i < rows_.size()) {
    const double s = shown(rows_[i].score);
    const double bar = s / 100 * kTrackWidth;
    const QRectF barRect(kTrackLeft, r + 10, bar, 18);
    skin->gradientFill(painter, barRect, QStringLiteral("StockDiagColor1"), QStringLiteral("StockDiagColor2"),
                       Qt::Horizontal, true);
    const QString value = QString::number(s, 'f', 2);
    const QString pj = QStringLiteral("StockDiagPjColor");
    // Too short a bar: the value starts at the track's left edge, centred
    // on the bar's height as inside a longer bar (a text box of this font
    // is taller than the bar).
    if (bar > skin->textSize(host(), kSmall, value).width() + 5)
      skin->drawText(painter, barRect, kRight, pj, kSmall, value);
    else
      skin->drawText(painter, QRectF(kTrackLeft, r + 10, kTrackWidth, 18), kLeft, pj, kSmall, value);
    skin->drawText(painter, QRectF(376, r + 10, 90, 18), kLeft, kRank, kItem,
                   tr("第%1名").arg(rows_[i].place));
  }
  skin->drawLine(painter, kBorder, QPointF(60, r + 38), QPointF(466, r + 38), Qt::SolidLine, 1);
}

void CStockDiagnosticPanel::drawGridArea(QPainter& painter, double top) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  skin->drawRect(painter, QRectF(526, top + 169, 625, 302), kBorder, Qt::SolidLine, 1);
  skin->drawRect(painter, QRectF(526, top + 169, 625, 40), kBorder, Qt::SolidLine, 1);
  skin->drawText(painter, QRectF(531, top + 169, 620, 40), kLeft, kRank, kItem, tr("综合排名  行业领先股票"));
  if (grid_)
    grid_->paintEvent(painter);
  skin->drawRect(painter, QRectF(0, top + 501, width(), height() - 500), kBorder, Qt::SolidLine, 1);
  skin->drawImage(painter, QRectF(1, top + 501, width() - 1, 30), QStringLiteral("sdInfoBg"));
  skin->drawText(painter, QRectF(11, top + 506, 160, 20), kLeft, kName, kSmall, tr("》个股公告"));
}

void CStockDiagnosticPanel::DrawLevel(QPainter& painter, QPointF p, double score) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const QRectF square(p.x(), p.y(), 28, 28);
  skin->drawImage(painter, square, QStringLiteral("sfInfoScore"));
  skin->drawText(painter, square, kCentre, QStringLiteral("StockDiagPjColor"), kExam, GetPJ(score));
}

void CStockDiagnosticPanel::DrawXDGZGrid(QPainter& painter, const QRectF& rect) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  static const char* const columns[5] = {" ", QT_TR_NOOP("市盈率"), QT_TR_NOOP("市净值"), QT_TR_NOOP("市现值"),
                                         QT_TR_NOOP("市销值")};
  static const char* const rowNames[4] = {"", QT_TR_NOOP("个股"), QT_TR_NOOP("行业"), QT_TR_NOOP("市场")};
  const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
  const int cw = int(w / 5);
  const int rh = int((h - 30) / 4);
  for (int i = 0; i <= 4; ++i) {
    skin->drawLine(painter, kBorder, QPointF(x + i * cw, y + 30), QPointF(x + i * cw, y + h), Qt::SolidLine, 1);
    skin->drawText(painter, QRectF(x + i * cw, y + 30, cw, rh), kCentre, kText, kSmall, tr(columns[i]));
  }
  for (int i = 1; i <= 3; ++i) {
    skin->drawLine(painter, kBorder, QPointF(x, y + 30 + i * rh), QPointF(x + w, y + 30 + i * rh), Qt::SolidLine, 1);
    skin->drawText(painter, QRectF(x, y + 30 + i * rh, cw, rh), kCentre, kText, kSmall, tr(rowNames[i]));
  }
}

}  // namespace Orvex
