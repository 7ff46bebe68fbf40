/*
 * Turns a list of similar-K matches into stock rows and draws the grid's lines and titles.
 * SetDomain stores each match under its stock's numeric key and hands the stocks to the base
 * class; FillCellData later finds the match again by that key and fills the match columns from it.
 * The largest rise, also gathered in SetDomain, scales the bars of one column, so it has to change
 * together with the rows. When painting, background and lines go down first and the base class
 * draws on top of them.
 */
#include "quote/panels/similark/intelligent_k_grid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QWidget>

#include <algorithm>

#include "quote/comm/quote_comm.h"
#include "quote/facade/host/panel_types.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/panel_json.h"
#include "quote/services/context/stock_json.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

const QString kLine = QStringLiteral("IKGRIDLINE");
const QString kBack = QStringLiteral("IKGRIDBACK");
const QString kUp = QStringLiteral("IKGRIDUP");
const QString kRectBack = QStringLiteral("IKGRIDRECTBACK");
const QString kTitleLine = QStringLiteral("IKGRIDTITLELINE");

// A fraction of 0.1234 gives "12.34%".
QString percentText(double fraction) {
  return QString::number(fraction * 100, 'f', 2) + CIntelligentKGrid::tr("%");
}

// yyyy.mm.dd of a yyyymmdd date.
QString dateText(int32_t date) {
  // 20240305 gives "2024.03.05": month and day are padded to two digits. A date of 0 gives
  // "0.00.00".
  return QStringLiteral("%1.%2.%3")
      .arg(date / 10000)
      .arg(date / 100 % 100, 2, 10, QLatin1Char('0'))
      .arg(date % 100, 2, 10, QLatin1Char('0'));
}

// A negative value aligns left, 0 centres and a positive value aligns right.
int alignFlags(int align) {
  const int h = align < 0 ? Qt::AlignLeft : align == 0 ? Qt::AlignHCenter : Qt::AlignRight;
  return h | Qt::AlignVCenter | Qt::TextSingleLine;
}

}  // namespace

QByteArray SimilarKViewMessage(const tagCodeWithMultiNames& stock) {
  const QJsonArray attrs{BuildPanelAttibute(kAttributeStock, BuildStock(stock))};
  const QJsonObject message{{QStringLiteral("type"), CIntelligentKGrid::kViewType},
                            {QStringLiteral("attrs"), attrs}};
  return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

CIntelligentKGrid::CIntelligentKGrid(COrvexWidget* host) : CReportGrid(host) {
  m_transparent = true;
  m_gridLineColor = kLine;
}

void CIntelligentKGrid::SetDomain(const QVector<SKMatchData>& matches, int domain) {
  m_matches.clear();
  // Starts at 0, so a list that holds only falls leaves it 0, and FillCellData then blanks column
  // 340.
  m_maxZaf = 0;
  QVector<tagCodeWithMultiNames> stocks;
  stocks.reserve(matches.size());
  CQuoteComm* comm = communicator();
  for (const SKMatchData& m : matches) {
    const qint64 key = CQuoteComm::GetNKey(m.code);
    // Starts as the invalid stock, so without a communicator the match still gets a row, but
    // OnLButtonDbClk refuses to open it.
    tagCodeWithMultiNames stock = context().invalidStock();
    if (comm)
      comm->GetStock(key, stock);
    stocks.append(stock);
    m_matches.insert(key, m);
    m_maxZaf = std::max(m_maxZaf, double(m.zaf));
  }
  // The map and the maximum are complete before the base class takes the rows, because filling a
  // match cell reads both.
  CReportGrid::SetDomain(stocks, domain);
}

CReportGrid::CellData_t CIntelligentKGrid::FillCellData(const tagCodeWithMultiNames& stock, int row,
                                                        RowData_t& data, int column) {
  // The base class fills the cell first; a stock without a match and a column not handled below
  // keep that result.
  CellData_t c = CReportGrid::FillCellData(stock, row, data, column);
  const auto found = m_matches.constFind(stock.nkey);
  if (found == m_matches.constEnd())
    return c;
  const SKMatchData& m = *found;
  // A bar of `ratio` in `fill` over `back`, with the value as text.
  const auto bar = [this, &c](double ratio, const QString& fill, const QString& back, double value) {
    // A ratio of 0.25 gives a filled part of 0.25 and a rest of 0.75, so the two parts add up to
    // 1.
    const QVector<BarInfo_t> bars{{ratio, fill, QString()}, {1 - ratio, back, QString()}};
    c.text = percentText(value);
    // The closure leaves this function inside the returned cell, so it holds copies of the bars,
    // the key and the text. It keeps only a plain pointer to the grid and must not be run after
    // the grid is gone.
    c.draw = [this, back, bars, text = c.text](QPainter& p, int r, int col) {
      DrawBarZf(p, r, col, back, bars, text);
    };
  };
  const auto nothing = [&c] {
    c.text.clear();
    c.draw = nullptr;
  };
  switch (GetColumn(column).id) {
    case 289: {
      // A rate of 1 or more is shown as 0.99, so the cell reads "99.00%" and a thin rest of the
      // bar stays unfilled.
      const double rate = m.rate >= 1 ? 0.99 : m.rate;
      if (rate == 0)
        nothing();
      else
        bar(rate, kUp, kBack, rate);
      break;
    }
    case 290:
      c.draw = nullptr;
      // The code may fill its whole array without a closing zero byte, so the length is bounded by
      // the array's size.
      c.text = QString::fromLatin1(m.match_code.code, int(qstrnlen(m.match_code.code, sizeof m.match_code.code)));
      c.colorKey = QStringLiteral("IKGRIDCODE");
      break;
    case 291:
      c.draw = nullptr;
      c.text = dateText(m.match_start) + QLatin1Char('-') + dateText(m.match_end);
      c.colorKey = QStringLiteral("IKGRIDOTHER");
      break;
    case 292:
      if (m.match == 0)
        nothing();
      else
        bar(m.match, kUp, kRectBack, m.match);
      break;
    case 340:
      // The bar is relative to the best rise in the list: 0.05 with a maximum of 0.20 fills a
      // quarter and reads "5.00%", while -0.03 fills nothing and reads "-3.00%". Testing the
      // maximum for 0 also prevents a division by zero.
      if (m.zaf == 0 || m_maxZaf == 0)
        nothing();
      else
        // A fall fills nothing of the bar.
        bar(std::clamp(m.zaf / m_maxZaf, 0.0, 1.0), QStringLiteral("IKGRIDZF"), kRectBack, m.zaf);
      break;
    default:
      break;
  }
  return c;
}

void CIntelligentKGrid::paintEvent(QPainter& painter) {
  if (!context().skin())
    return;
  DrawFrameLines(painter);
  CReportGrid::paintEvent(painter);
}

void CIntelligentKGrid::DrawFrameLines(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  skin->fillRect(painter, gridRect(), kBack);
  // Counts the rows actually on the page: 30 rows with row 25 first and 10 to a page give 5.
  const int n = std::max(0, std::min(GetTotalRow() - GetFirstVisibleRow(), m_pageRows));
  if (n == 0)
    return;
  const double inset = m_transparent ? 0 : 1;
  for (int i = 0; i < n; ++i)
    skin->drawRect(painter, GetCellRect(i, -1).adjusted(inset, 0, -inset, 0), m_gridLineColor);
  const double top = GetCellRect(0, -1).top();
  const double bottom = GetCellRect(n - 1, -1).bottom();
  // Starts at 1 because the row rectangles above already draw the left edge. The loop ends at the
  // first column that does not fit whole.
  for (int i = 1; i < GetTotalColumn(); ++i) {
    const QRectF r = GetCellRect(-1, i);
    if (r.right() > gridRect().right())
      break;
    if (GetColumn(i).id == 152)
      continue;
    skin->drawLine(painter, m_gridLineColor, QPointF(r.left(), top), QPointF(r.left(), bottom));
  }
}

void CIntelligentKGrid::DrawTitle(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const QRectF g = gridRect();
  const int n = std::max(0, std::min(GetTotalRow() - GetFirstVisibleRow(), m_pageRows));
  // With no rows on the page the side lines end at the bottom of the title.
  const double bottom = n > 0 ? GetCellRect(n - 1, -1).bottom() : GetCellRect(-1, -1).bottom();
  skin->drawLine(painter, kTitleLine, g.topLeft(), QPointF(g.left(), bottom));
  skin->drawLine(painter, kTitleLine, g.topRight(), QPointF(g.right(), bottom));
  for (int i = 0; i < GetTotalColumn(); ++i) {
    const QRectF r = GetCellRect(-1, i);
    if (r.right() > g.right())
      break;
    skin->drawLine(painter, kTitleLine, r.topLeft(), r.bottomLeft());
    const GridColumnItem item = GetColumn(i);
    skin->drawText(painter, r, alignFlags(item.align), QStringLiteral("GRIDTITLETEXT"),
                   QStringLiteral("GridTitle"), item.title);
  }
}

bool CIntelligentKGrid::OnLButtonDbClk(QPointF point) {
  m_rowDrag = false;
  m_multiSelect = false;
  m_columnResize = false;
  host()->unsetCursor();
  int row = -1, column = -1;
  if (HitTest(point, row, column) != 1)
    return false;
  // The stock comes from the grid's current row; the row and column from the hit test only decide
  // whether a cell was hit.
  const tagCodeWithMultiNames stock = GetCurrentGPInfo();
  if (stock.nkey == context().invalidStock().nkey)
    return false;
  return endpoint().sendMessage(screenGroup(), QByteArrayLiteral("SwitchView"), SimilarKViewMessage(stock));
}

}  // namespace Orvex
