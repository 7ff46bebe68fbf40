/*
 * Builds column sets and rows for grid tests and reads back what the grid makes of them. A set
 * travels through the context's configuration into the panel, which then formats cells from row
 * data gathered through the communicator. The formula catalogue is replaced by the fixture's own
 * fake.
 */
#include "quote/grid/tests/grid_fixture.h"

#include "quote/comm/quote_comm.h"
#include "quote/services/context/orvex_context.h"

namespace gridtest {

Orvex::GridColumnItem item(int id, int width, bool fixed) {
  Orvex::GridColumnItem c;
  c.id = id;
  c.width = width;
  c.fixed = fixed;
  c.title = QString::number(id);
  return c;
}

Orvex::GridColumn columnSet(int id, const QVector<int>& fields, int sortField) {
  Orvex::GridColumn set;
  set.id = id;
  set.name = QStringLiteral("set %1").arg(id);
  // This is a field id, not an index into the columns.
  set.sort = sortField;
  for (int field : fields)
    set.columns.append(item(field));
  return set;
}

GridFixture::GridFixture() {
  formulas.add(0, "MA");
  adjustHooks = [this](Orvex::ContextHooks& hooks) {
    hooks.newSelfFace = [this](const char*) -> ISelfFace* { return &formulas; };
    // The catalogue handed out is a member of the fixture, so releasing it must not delete it.
    hooks.delSelfFace = [](ISelfFace*) {};
  };
}

bool GridFixture::load(const Orvex::GridColumn& set) {
  // Saving comes first because the panel is given only the id to load by.
  context->config().saveReportGridColumn(set.id, set);
  return panel->LoadGridConfig(set.id);
}

Orvex::CReportGrid::CellData_t GridFixture::cellOf(int field,
                                                   const Orvex::tagCodeWithMultiNames& stock,
                                                   Orvex::CReportGrid::RowData_t& data,
                                                   const QByteArray& bytes) {
  // Field 6 gets set 7006, whose single column is the position 0 asked for below.
  load(columnSet(7000 + field, {field}));
  // A null array skips this step; an empty but non-null one does not.
  if (!bytes.isNull())
    panel->FillRawExField(data, bytes);
  return panel->FillCellData(stock, 0, data, 0);
}

Orvex::CReportGrid::RowData_t GridFixture::rowFor(const Orvex::tagCodeWithMultiNames& stock) {
  Orvex::CReportGrid::RowData_t data;
  Orvex::StkInfo info{};
  // For an unknown stock these three fields keep their initial values.
  if (comm().GetStockCode(stock, info)) {
    data.precision = info.precise;
    data.handSize = info.unit;
    data.volumeBase = info.volBase;
  }
  comm().GetBaseInfo(stock, data.baseInfo);
  comm().GetCurrStockDataEx(stock.nkey, data.quote);
  return data;
}

QStringList GridFixture::rowCodes() const {
  QStringList out;
  for (const Orvex::tagCodeWithMultiNames& s : panel->GetAllGP())
    out << QStringLiteral("%1:%2").arg(s.setcode).arg(QString::fromLatin1(s.code));
  return out;
}

void GridFixture::showWatchList(const QVector<Orvex::tagCodeWithMultiNames>& stocks) {
  // A failed assertion returns from this helper only, and the calling test runs on.
  ASSERT_TRUE(comm().AddZXG(stocks.constData(), stocks.size(), -1));
  panel->SetDomain(9002);
  ASSERT_EQ(panel->GetTotalRow(), stocks.size());
}

}  // namespace gridtest
