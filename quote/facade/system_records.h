#pragma once
// Records of "system.xml": servers, period buttons and report-grid column
// sets.

#include <QByteArray>
#include <QString>
#include <QVector>

namespace Orvex {

struct QuoteServerInfo {
  QByteArray address;
  QByteArray pushAddress;
  QByteArray name;  // UTF-8 of the translated name
  int port = 0;
  int pushPort = 0;
  int type = 0;     // 1 Level-1, 2 Level-2
};

// Equal in all six fields.
inline bool operator==(const QuoteServerInfo& a, const QuoteServerInfo& b) {
  return a.address == b.address && a.pushAddress == b.pushAddress && a.name == b.name &&
         a.port == b.port && a.pushPort == b.pushPort && a.type == b.type;
}
inline bool operator!=(const QuoteServerInfo& a, const QuoteServerInfo& b) { return !(a == b); }

struct TradeServerInfo {
  QByteArray address;
  QByteArray name;  // UTF-8 of the translated name
  int port = 0;
};

struct ButtonInfo {
  int id = 0;
  int width = 50;
  int height = 0;
  bool right = false;  // right-aligned
  QString title;
  QString norImg;
  QString hotImg;
  QString selImg;
};

struct GridColumnItem {
  int id = -1;
  int width = 0;
  int align = 1;  // -1 left, 0 centre, 1 right
  bool fixed = false;
  QString title;
  int nset = 0;          // formula column (id 87) only: parameter set,
  QString name;          // formula name,
  int period = 4;        // period,
  int nout = 0;          // output index
};

struct GridColumn {
  GridColumn() { columns.reserve(100); }
  int id = -1;
  QString name;
  bool hitite = true;
  bool zxg = true;
  bool adjust = false;
  bool ascend = true;
  bool sortEnabled = true;
  bool scrollEnabled = true;
  int sort = -1;
  int title = 28;
  int cell = 20;
  int category = 0;
  QVector<GridColumnItem> columns;
};

// The formula column: the only one whose formula fields are kept.
constexpr int kFormulaColumnId = 87;

}  // namespace Orvex
