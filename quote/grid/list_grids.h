#pragma once
// The list grids whose stocks arrive as records through a panel attribute:
// the strategy stock pool (GpcGrid, kind 61) and three stock-picking lists
// of the server (CXQNGrid 58, JHJJGrid 59, ZTZYGrid 60). Each keeps the
// records of its last list by stock key (a later record of the same key
// replaces an earlier one), shows their stocks under a fixed domain and
// fills and compares a few field ids of its own from them; everything else
// is the quote list grid's. GUI thread only.

#include <quote/grid/report_grid.h>

#include <QMap>
#include <QVector>

namespace Orvex {

class ORVEX_EXPORT GpcGrid : public CReportGrid {
  Q_OBJECT
 public:
  explicit GpcGrid(COrvexWidget* host);
  using CReportGrid::setPanelAttributeValue;
  // 6014: the pool under domain 9600.
  void setPanelAttributeValue(PanelAttibute id, const QVector<StrategyPool_listnKey>& value) override;
  CellData_t FillCellData(const tagCodeWithMultiNames& stock, int row, RowData_t& data,
                          int column) override;
  int CompareExField(const tagCodeWithMultiNames& a, const tagCodeWithMultiNames& b,
                     short field) override;
  void Sort() override;
  using CReportGrid::SetDomain;
  void SetDomain(const QVector<StrategyPool_listnKey>& records);
  const QMap<qint64, StrategyPool_listnKey>& records() const { return m_records; }

 private:
  QMap<qint64, StrategyPool_listnKey> m_records;
  QVector<StrategyPool_listnKey> m_list;
};

class ORVEX_EXPORT CXQNGrid : public CReportGrid {
  Q_OBJECT
 public:
  explicit CXQNGrid(COrvexWidget* host);
  using CReportGrid::setPanelAttributeValue;
  // 6009: the list under domain 9200.
  void setPanelAttributeValue(PanelAttibute id, const QVector<CXQNtagExnKey>& value) override;
  CellData_t FillCellData(const tagCodeWithMultiNames& stock, int row, RowData_t& data,
                          int column) override;
  int CompareExField(const tagCodeWithMultiNames& a, const tagCodeWithMultiNames& b,
                     short field) override;
  using CReportGrid::SetDomain;
  void SetDomain(const QVector<CXQNtagExnKey>& records, int domain);
  const QMap<qint64, CXQNtagExnKey>& records() const { return m_records; }

 private:
  QMap<qint64, CXQNtagExnKey> m_records;
};

class ORVEX_EXPORT JHJJGrid : public CReportGrid {
  Q_OBJECT
 public:
  explicit JHJJGrid(COrvexWidget* host);
  using CReportGrid::setPanelAttributeValue;
  // 6010: the list under domain 9300 (its first stock becomes current);
  // 6011: under 9302.
  void setPanelAttributeValue(PanelAttibute id, const QVector<JHJJtagExnKey>& value) override;
  CellData_t FillCellData(const tagCodeWithMultiNames& stock, int row, RowData_t& data,
                          int column) override;
  using CReportGrid::SetDomain;
  void SetDomain(const QVector<JHJJtagExnKey>& records, int domain);
  const QMap<qint64, JHJJtagExnKey>& records() const { return m_records; }

 private:
  QMap<qint64, JHJJtagExnKey> m_records;
};

class ORVEX_EXPORT ZTZYGrid : public CReportGrid {
  Q_OBJECT
 public:
  explicit ZTZYGrid(COrvexWidget* host);
  using CReportGrid::setPanelAttributeValue;
  // 6012: the list under domain 9400.
  void setPanelAttributeValue(PanelAttibute id, const QVector<ZTZYtagExnKey>& value) override;
  CellData_t FillCellData(const tagCodeWithMultiNames& stock, int row, RowData_t& data,
                          int column) override;
  int CompareExField(const tagCodeWithMultiNames& a, const tagCodeWithMultiNames& b,
                     short field) override;
  using CReportGrid::SetDomain;
  void SetDomain(const QVector<ZTZYtagExnKey>& records, int domain);
  const QMap<qint64, ZTZYtagExnKey>& records() const { return m_records; }

 private:
  QMap<qint64, ZTZYtagExnKey> m_records;
};

}  // namespace Orvex
