// The credit grids' refresh: restaging 10,000 rows of 25 cells and
// publishing them with a best fit, beside a QStandardItemModel filled with
// the same texts and fitted by QTableView; 50 pages of 200 rows, each
// published and refit, beside one publish of all 10,000 rows (so paging
// stays linear); and the string table's sort of 1,000 rows beside
// std::stable_sort of the same keys.
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <memory>

#include "bench/offscreen_bench.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/common/x_table_model.h"

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 25;
// Divides kRows evenly: 50 pages, the last one ending exactly at row 10,000.
constexpr int kPage = 200;

struct Rig {
  Rig() {
    for (int c = 0; c < kColumns; ++c) {
      headers << QStringLiteral("列%1").arg(c);
      // Types repeat every three columns, giving 9 decimal, 8 integer and 8 text columns out of
      // 25.
      types << (c % 3 == 0 ? CreditGrid::DecimalType : c % 3 == 1 ? CreditGrid::IntegerType : CreditGrid::TextType);
    }
    for (int r = 0; r < kRows; ++r) {
      QStringList row;
      // Texts get longer further down, so a fit that looked only at the first rows would come out
      // too narrow. Row 100 holds "4.00" in column 3 and "701" in column 1.
      for (int c = 0; c < kColumns; ++c)
        row << (c % 3 == 0 ? QString::number(r * 0.01 + c, 'f', 2) : QString::number(r * 7 + c));
      rows << row;
    }
  }
  QStringList headers;
  QList<CreditGrid::DataType> types;
  QList<QStringList> rows;
};

Rig* rig = nullptr;

// A model with its view attached. The model is declared first and so destroyed last, which keeps
// the view's pointer to it valid for the view's whole life.
struct Grid {
  Grid() {
    model.setHeaderList(rig->headers, Qt::Horizontal);
    model.setDataType(rig->types);
    view.setDataModel(&model, rig->types);
    view.resize(1200, 600);
  }
  ComDataModel model;
  CreditGrid::GridView view;
};

void BM_ComDataModelRestageAndFit(benchmark::State& state) {
  Grid grid;
  for (auto _ : state) {
    // The grid lives through all iterations, so the count goes back to 0 before the same rows are
    // staged again.
    grid.model.m_rowCount = 0;
    for (const QStringList& row : rig->rows) grid.model.addDeqeue(row);
    grid.model.updateGrid();  // the view refits on its layout change
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_StandardItemModelFillAndFit(benchmark::State& state) {
  for (auto _ : state) {
    // Model and view are new in each iteration, so their construction and destruction are timed
    // too. The model owns the items given to setItem and deletes them.
    QStandardItemModel model(kRows, kColumns);
    model.setHorizontalHeaderLabels(rig->headers);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) model.setItem(r, c, new QStandardItem(rig->rows.at(r).at(c)));
    QTableView view;
    view.resize(1200, 600);
    view.setModel(&model);
    // QTableView does not fit its columns by itself, so the fit is asked for explicitly.
    view.resizeColumnsToContents();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_GridFiftyPagesEachRefit(benchmark::State& state) {
  for (auto _ : state) {
    Grid grid;
    // Each step stages again from row 0 up to the new end: 200 rows, then 400, up to 10,000. That
    // makes 255,000 staged rows per iteration against 10,000 in BM_GridOneFill, while both report
    // 10,000 items.
    for (int shown = kPage; shown <= kRows; shown += kPage) {
      grid.model.m_rowCount = 0;
      for (int r = 0; r < shown; ++r) grid.model.addDeqeue(rig->rows.at(r));
      grid.model.updateGrid();
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_GridOneFill(benchmark::State& state) {
  for (auto _ : state) {
    // Built inside the loop, as in the paged benchmark, so no row count needs resetting here.
    Grid grid;
    for (const QStringList& row : rig->rows) grid.model.addDeqeue(row);
    grid.model.updateGrid();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

constexpr int kSortRows = 1000;

// 1009 is prime and greater than the row count, so the 1,000 keys are all different and no ties
// arise: rows 0, 1 and 2 get 0, 856 and 703. The last column keeps the original position.
XTableModel::Rows sortRows() {
  XTableModel::Rows rows;
  for (int r = 0; r < kSortRows; ++r)
    rows.append({QString::number((r * 7919) % 1009), QStringLiteral("证券%1").arg(r), QString::number(r)});
  return rows;
}

void BM_XTableModelSort1000(benchmark::State& state) {
  const XTableModel::Rows original = sortRows();
  XTableModel::Rows rows;
  QVector<QString> specs{"数量:int", "名称:string", "序:int"};
  // The model works on rows through this pointer, so rows must outlive it, and refilling rows
  // below refills what the model sorts.
  XTableModel model(specs, &rows);
  for (auto _ : state) {
    // Each pass needs the unsorted rows back, or it would sort what the last pass had already
    // ordered. The refill is kept out of the timing.
    state.PauseTiming();
    rows = original;
    state.ResumeTiming();
    model.sort(0, Qt::AscendingOrder);
  }
  state.SetItemsProcessed(state.iterations() * kSortRows);
}

void BM_StdStableSort1000(benchmark::State& state) {
  const XTableModel::Rows original = sortRows();
  XTableModel::Rows rows;
  for (auto _ : state) {
    state.PauseTiming();
    rows = original;
    state.ResumeTiming();
    std::stable_sort(rows.begin(), rows.end(), [](const QVector<QString>& a, const QVector<QString>& b) {
      // Both keys are parsed from text at every comparison, and that parsing is part of the
      // reference time.
      return a.at(0).toInt() < b.at(0).toInt();
    });
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetItemsProcessed(state.iterations() * kSortRows);
}

BENCHMARK(BM_ComDataModelRestageAndFit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandardItemModelFillAndFit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFiftyPagesEachRefit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridOneFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XTableModelSort1000)->Unit(benchmark::kMillisecond);
// Shown in microseconds while the model's sort is shown in milliseconds; mind the units when
// reading the two side by side.
BENCHMARK(BM_StdStableSort1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runOffscreen(argc, argv, rig, orvex::bench::DebugLines::Off,
                                    {{"BM_ComDataModelRestageAndFit", "BM_StandardItemModelFillAndFit"},
                                     {"BM_GridFiftyPagesEachRefit", "BM_GridOneFill"},
                                     {"BM_XTableModelSort1000", "BM_StdStableSort1000"}});
}
