// The quote list grid's cell filling and client-side sort:
// - FillCellData for a page of 50 rows x 30 quote columns, beside as many
//   QString::number(x, 'f', 2) calls (the plainest text a cell can get);
// - Sort of a 5,000-row explicit list by the last price and by the names'
//   pinyin initials, beside std::stable_sort of precomputed keys under the
//   same rules (suspended last, invalid last, ties by market and code);
// - response to a 90-record 2015 page (40 extended bytes per record) over
//   the 5,000 rows and 30 columns (20 quote, 10 extended), beside the same
//   swaps found through a QHash index plus a memcpy of the body;
// - paintEvent of a 40-row page of 20 columns with changing prices (so
//   cells flash) into a 1600x900 QImage with the dark skin, beside as many
//   bare QPainter::drawText calls.
#include "bench/bench_support.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QResizeEvent>
#include <QTemporaryDir>
#include <QVector>

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>

#include "quote/comm/quote_request.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/grid/report_grid.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"
#include "quote/services/stock_type.h"
#include "skin/skin_implement.h"

namespace {

// Times cell filling, sorting, answer handling and painting on one shared grid of 5000 rows. The
// setup object saves four column sets, and the grid benchmarks begin by loading the one they need,
// because the grid keeps whatever set was loaded last. Sorting and answers reorder the grid's
// rows, so the initial order is kept aside and copied back before work that depends on it. Quotes
// live in the grid's own table by stock key; the reference sorts read their keys from there, so
// both sides of a sort see the same data.
constexpr int kPageRows = 50;
constexpr int kListRows = 5000;
// Thirty ids. Their order matters, because the paged and painted sets keep just the first 20,
// which are 2 to 22 without 17.
const QVector<int> kColumns{2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                            18, 19, 20, 21, 22, 23, 24, 36, 37, 38, 39, 46, 48, 81, 83};

// Adds no behaviour; the using lines make inherited members public so the benchmarks can set rows
// and call the handlers directly.
class BenchGrid : public Orvex::CReportGrid {
 public:
  using CReportGrid::CReportGrid;
  using CReportGrid::m_domain;
  using CReportGrid::m_rowData;
  using CReportGrid::m_rows;
  using CReportGrid::FillCurrentPage;
  using CReportGrid::paintEvent;
  using CReportGrid::resizeEvent;
  using CReportGrid::response;
};

constexpr int kPaintRows = 40;
constexpr int kPaintColumns = 20;
const QSize kPaintSize(1600, 900);

constexpr int kPageRecords = 90;
// With 90 records the page covers rows 2000 to 2089, well inside the list.
constexpr int kPageStart = 2000;
// Ten fields of 4 bytes give the 40 extended bytes per record that BM_IndexedSwaps also counts on.
const QVector<int> kExFields{163, 165, 166, 167, 168, 175, 179, 181, 182, 183};  // 4 bytes each

// The 16 entries here and the 8 endings below must match the moduli used where the names are put
// together.
const char* const kNameParts[] = {"浦发", "招商", "工商", "平安", "万科", "格力", "美的", "中国",
                                  "长江", "贵州", "东方", "宁德", "海康", "比亚", "上汽", "华兴"};
const char* const kNameEnds[] = {"银行", "电力", "集团", "科技", "能源", "证券", "控股", "医药"};

struct Bench {
  Bench() {
    // The context over the built application folder, for its skin (dark).
    qputenv("ORVEX_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("ORVEX_APPDIR"))
      qputenv("ORVEX_APPDIR", QByteArray(ORVEX_BENCH_APPDIR));
    if (context.Initialize(nullptr) && context.skin())
      context.skin()->ChangeSkin(QStringLiteral("dark"));
    // Has to be loaded before the rows are filled, since their spellings are looked up in it.
    Orvex::LoadPinyinTable(QStringLiteral(":/res/py.dat"), pinyin);
    Orvex::GridColumn set;
    set.id = 8800;
    for (int id : kColumns) {
      Orvex::GridColumnItem c;
      c.id = id;
      c.width = 60;
      set.columns.append(c);
    }
    set.zxg = false;
    // Saved under its id so that LoadGridConfig can switch to it later; the other three sets are
    // stored the same way.
    context.config().saveReportGridColumn(set.id, set);
    Orvex::GridColumn sortable = set;
    sortable.id = 8801;
    // Cut to two columns, which become 1 and 6, the two fields the sort benchmarks ask for.
    sortable.columns.resize(2);
    sortable.columns[0].id = 1;
    sortable.columns[1].id = 6;
    context.config().saveReportGridColumn(sortable.id, sortable);
    grid = new BenchGrid(&host);
    grid->LoadGridConfig(set.id);

    QVector<Orvex::tagCodeWithMultiNames> list;
    for (int i = 0; i < kListRows; ++i) {
      Orvex::tagCodeWithMultiNames s{};
      s.setcode = int8_t(i % 2);
      // Even rows count up from 600000 and odd ones from 300000: row 1 is "300001" and row 4998 is
      // "604998". No two codes are equal.
      std::snprintf(s.code, sizeof s.code, "%06d", 600000 - 300000 * (i % 2) + i);
      // Both picks depend only on i modulo 16, so there are just 16 different names, each shared
      // by 312 or 313 rows. A sort by name therefore leans heavily on its tie-break.
      const QByteArray name = QByteArray(kNameParts[(i * 7) % 16]) + kNameEnds[(i * 3) % 8];
      // Copies no terminator; the zeroed record supplies it, as long as the name is shorter than
      // the field.
      std::memcpy(s.name, name.constData(), size_t(name.size()));
      // Worked out from the record, so it comes after the market and code are set.
      s.nkey = Orvex::GetNKey(s);
      list.append(s);
    }
    grid->SetDomain(list, 9011);
    for (int i = 0; i < kListRows; ++i) {
      const Orvex::tagCodeWithMultiNames& s = list[i];
      // Fills the grid's own table by key, so the benchmarks have quotes without any request.
      Orvex::CReportGrid::RowData_t& d = grid->m_rowData[s.nkey];
      Orvex::CurrStockDataEx& q = d.quote;
      q.nkey = s.nkey;
      q.status = i % 97 == 0 ? 8 : 20;  // a few suspended
      q.preClosePrice = 10 + (i % 50) * 0.1;
      // Every 211th row, 24 in all, has no price; the others move between -10% and +10%. Row 1
      // gives 37 % 21 - 10 = 6, so 10.1 becomes 10.706.
      q.nowPrice = (i % 211 == 0) ? 0 : q.preClosePrice * (1 + ((i * 37) % 21 - 10) / 100.0);
      q.openPrice = q.highPrice = q.preClosePrice * 1.02;
      q.lowPrice = q.preClosePrice * 0.97;
      q.volume = 1000.0 * (i + 1);
      q.nowVol = 10 + i % 90;
      q.amount = q.volume * q.nowPrice * 100;
      q.inSide = q.volume * 0.4;
      q.outSide = q.volume * 0.6;
      q.totalBuyVolume = 500 + i % 300;
      q.totalSellVolume = 400 + i % 500;
      for (int l = 0; l < 3; ++l) {
        q.buyPriceArray[l] = q.nowPrice - 0.01 * (l + 1);
        q.sellPriceArray[l] = q.nowPrice + 0.01 * l;
        q.buyVolumeArray[l] = q.sellVolumeArray[l] = 100 + l;
      }
      d.precision = 2;
      d.handSize = 100;
      // The values field must have room for at least these five floats.
      const float values[] = {50000, 0, 0, 0, 80000};
      std::memcpy(d.baseInfo.values, values, sizeof values);
      // The spelling the first sort by name works out (steady state).
      d.spell = Orvex::GetFirstLetterSpell(pinyin, QString::fromUtf8(s.name)).value(0);
    }
    // Taken after SetDomain, so it holds the rows in the order the grid itself gave them.
    // Benchmarks restore from this copy.
    start = grid->m_rows;

    Orvex::GridColumn paged = set;
    paged.id = 8802;
    // Keeps 20 quote columns; the loop below adds the ten extended ones for 30 in total.
    paged.columns.resize(20);
    for (int id : kExFields) {
      Orvex::GridColumnItem c;
      c.id = id;
      c.width = 60;
      paged.columns.append(c);
    }
    context.config().saveReportGridColumn(paged.id, paged);
    Orvex::GridColumn painted = set;
    painted.id = 8803;
    painted.columns.resize(kPaintColumns);
    context.config().saveReportGridColumn(painted.id, painted);
    // Comes last because it reads the saved rows and their quotes.
    makePage();
  }

  // A 2015 answer of rows kPageStart.. in reverse order, each with 40
  // extended bytes, to a request for that start.
  void makePage() {
    page = std::make_unique<Orvex::CQuoteRequest>(0);
    char* sub = page->addRequest(14);
    const int16_t type = 2015, startRow = kPageStart;
    // The type goes to byte 29 of the sub-request and the start row to byte 35. Neither offset
    // suits a direct 16-bit write, hence the copies.
    std::memcpy(sub + 29, &type, 2);
    std::memcpy(sub + 29 + 6, &startRow, 2);
    // The body opens with 8 bytes: the record count, 90, at offset 2 and the extended size per
    // record, 40, at offset 4. The records follow directly.
    QByteArray body(8, '\0');
    const int16_t n = kPageRecords;
    const int32_t e = 4 * kExFields.size();
    std::memcpy(body.data() + 2, &n, 2);
    std::memcpy(body.data() + 4, &e, 4);
    // Counting down puts row 2089 first and row 2000 last, so the answer's order differs from that
    // of the initial rows.
    for (int i = kPageRecords - 1; i >= 0; --i) {
      const Orvex::CurrStockDataEx& q = grid->m_rowData[start[kPageStart + i].nkey].quote;
      // The quote goes in as raw bytes with its extended floats right behind it, which makes the
      // stride the record size plus 40.
      body += QByteArray(reinterpret_cast<const char*>(&q), sizeof q);
      for (int f = 0; f < kExFields.size(); ++f) {
        const float v = float(i + f);
        body += QByteArray(reinterpret_cast<const char*>(&v), 4);
      }
    }
    QByteArray answer(Orvex::kAnswerHeaderSize, '\0');
    // The body length is written twice, at offsets 8 and 12, and the id comes from the request
    // itself so that the answer belongs to it.
    const uint32_t length = uint32_t(body.size()), id = page->requestId();
    std::memcpy(answer.data() + 8, &length, 4);
    std::memcpy(answer.data() + 12, &length, 4);
    std::memcpy(answer.data() + 24, &id, 4);
    const int32_t answerType = 2015;
    std::memcpy(answer.data() + 33, &answerType, 4);
    // Kept without the header for BM_IndexedSwaps, which copies and reads the same bytes.
    answerBody = body;
    // The joined array is a temporary, so the pointer is good only until this statement ends.
    page->setAnswer(reinterpret_cast<const Orvex::tagAnsHeader*>((answer + body).constData()));
    // Sender and receiver live in the same thread, so emitting the signal runs the grid's handler
    // before emit returns, inside the timed loop.
    QObject::connect(page.get(), &Orvex::CQuoteRequest::response, grid, &BenchGrid::response);
  }

  QTemporaryDir home;
  Orvex::COrvexGlobal context;
  // Built on the context, so it is declared after it and destroyed before it; the grid goes with
  // it.
  Orvex::COrvexWidget host{context, nullptr, nullptr};
  BenchGrid* grid = nullptr;  // owned by the host
  Orvex::PinyinTable pinyin;
  QVector<Orvex::tagCodeWithMultiNames> start;
  std::unique_ptr<Orvex::CQuoteRequest> page;
  QByteArray answerBody;
};

// Null until main creates the object, which has to wait for the application because it contains
// widgets.
Bench* bench = nullptr;

void BM_FillCellDataPage(benchmark::State& state) {
  bench->grid->LoadGridConfig(8800);
  for (auto _ : state) {
    for (int r = 0; r < kPageRows; ++r) {
      // Takes rows from the saved order, so an earlier sort does not change which 50 stocks are
      // filled.
      const Orvex::tagCodeWithMultiNames& s = bench->start[r];
      Orvex::CReportGrid::RowData_t& d = bench->grid->m_rowData[s.nkey];
      for (int c = 0; c < kColumns.size(); ++c)
        benchmark::DoNotOptimize(bench->grid->FillCellData(s, r, d, c));
    }
  }
  state.SetItemsProcessed(state.iterations() * kPageRows * kColumns.size());
}
BENCHMARK(BM_FillCellDataPage);

void BM_NumberTexts(benchmark::State& state) {
  double x = 10.25;
  for (auto _ : state) {
    for (int i = 0; i < kPageRows * kColumns.size(); ++i) {
      benchmark::DoNotOptimize(QString::number(x, 'f', 2));
      // Changes the number each time, so the same text is not formatted over and over.
      x += 0.01;
    }
  }
  state.SetItemsProcessed(state.iterations() * kPageRows * kColumns.size());
}
BENCHMARK(BM_NumberTexts);

void sortBy(benchmark::State& state, int field) {
  bench->grid->LoadGridConfig(8801);
  for (auto _ : state) {
    state.PauseTiming();
    // Gives each sort the same unsorted input. QVector shares its data on assignment, so the real
    // copy is made when the grid first changes its rows.
    bench->grid->m_rows = bench->start;
    state.ResumeTiming();
    bench->grid->ChangeSortColunm(field, true);
  }
  state.SetItemsProcessed(state.iterations() * kListRows);
}

void BM_SortByPrice(benchmark::State& state) { sortBy(state, 6); }
BENCHMARK(BM_SortByPrice);
void BM_SortByName(benchmark::State& state) { sortBy(state, 1); }
BENCHMARK(BM_SortByName);

void BM_ResponsePage(benchmark::State& state) {
  bench->grid->LoadGridConfig(8802);
  bench->grid->m_rows = bench->start;
  // Set directly and not through SetDomain, so the rows just restored stay in place. The list's
  // own value is put back after the loop.
  bench->grid->m_domain = 6;  // a server page
  for (auto _ : state)
    emit bench->page->response();
  state.SetItemsProcessed(state.iterations() * kPageRecords);
  bench->grid->m_domain = 9011;
}
BENCHMARK(BM_ResponsePage);

// The reference: the same swaps through a key index, and one copy of the body.
void BM_IndexedSwaps(benchmark::State& state) {
  QVector<Orvex::tagCodeWithMultiNames> rows = bench->start;
  QHash<qint64, int> index;
  for (int i = 0; i < rows.size(); ++i)
    index.insert(rows[i].nkey, i);
  QByteArray copy(bench->answerBody.size(), '\0');
  const int stride = int(sizeof(Orvex::CurrStockDataEx)) + 40;
  for (auto _ : state) {
    std::memcpy(copy.data(), bench->answerBody.constData(), size_t(copy.size()));
    for (int e = 0; e < kPageRecords; ++e) {
      qint64 key;
      // The 8 skips the body's header, and the key is read from the start of each record.
      std::memcpy(&key, copy.constData() + 8 + e * stride, 8);
      // In the first round the first record is the stock from row 2089, so at is 2089 and to is
      // 2000.
      const int at = index.value(key), to = kPageStart + e;
      std::swap(rows[at], rows[to]);
      // Both moved rows need their entries renewed, or a later lookup would return a stale
      // position.
      index[rows[at].nkey] = at;
      index[rows[to].nkey] = to;
    }
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetItemsProcessed(state.iterations() * kPageRecords);
}
BENCHMARK(BM_IndexedSwaps);

// A page of 40 rows whose prices and volumes change between two paints, so
// the flashing fields flash in every paint.
void BM_PaintPage(benchmark::State& state) {
  BenchGrid* grid = bench->grid;
  grid->LoadGridConfig(8803);
  grid->m_rows = bench->start;
  QResizeEvent resize(kPaintSize, QSize());
  // The handler is called directly with the page size, before the page's row count is read below.
  grid->resizeEvent(&resize);
  if (!bench->context.skin()) {
    state.SkipWithError("no skin");
    return;
  }
  // With fewer rows, the paint would draw less than the 800 cells counted as items.
  if (grid->pageRows() < kPaintRows) {
    state.SkipWithError("the page holds fewer than 40 rows");
    return;
  }
  // Fills the page before the loop, so the first timed paint already has earlier values to differ
  // from.
  grid->FillCurrentPage(true);
  QImage image(kPaintSize, QImage::Format_ARGB32_Premultiplied);
  double step = 0.01;
  for (auto _ : state) {
    for (int r = 0; r < kPaintRows; ++r) {
      Orvex::CurrStockDataEx& q = grid->m_rowData[grid->m_rows[r].nkey].quote;
      // The step changes sign after each round, so prices swing between two values and do not
      // drift, while volumes keep rising by 100.
      q.nowPrice += step;
      q.buyPriceArray[0] += step;
      q.volume += 100;
    }
    step = -step;
    QPainter painter(&image);
    grid->paintEvent(painter);
  }
  state.SetItemsProcessed(state.iterations() * kPaintRows * kPaintColumns);
}
BENCHMARK(BM_PaintPage);

// The reference: one drawText per cell of the same page.
void BM_BareDrawText(benchmark::State& state) {
  QImage image(kPaintSize, QImage::Format_ARGB32_Premultiplied);
  const QFont font(QStringLiteral("Noto Sans CJK SC"), 12);
  const QString text = QStringLiteral("10.25");
  for (auto _ : state) {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // Cells are 60 by 20 and start 28 down, so the last one ends at 1200 by 828, inside the image.
    for (int r = 0; r < kPaintRows; ++r)
      for (int c = 0; c < kPaintColumns; ++c)
        painter.drawText(QRectF(c * 60, 28 + r * 20, 60, 20), Qt::AlignRight | Qt::AlignVCenter, text);
  }
  state.SetItemsProcessed(state.iterations() * kPaintRows * kPaintColumns);
}
BENCHMARK(BM_BareDrawText);

// The reference: keys worked out once, then a stable sort of indices.
struct Key {
  bool suspended;
  double price;
  QString spell;
  // Points into the saved row list, so a key is valid only while that list is left unchanged.
  const Orvex::tagCode* code;
};

QVector<Key> keys() {
  QVector<Key> out;
  for (const Orvex::tagCodeWithMultiNames& s : bench->start) {
    // Reads the quotes as they stand in the grid now, not a copy from setup.
    const Orvex::CReportGrid::RowData_t& d = bench->grid->m_rowData[s.nkey];
    out.append(Key{Orvex::IsStockClosed(d.quote), d.quote.nowPrice, d.spell, &s});
  }
  return out;
}

template <typename Before>
void referenceSort(benchmark::State& state, Before before) {
  for (auto _ : state) {
    // Built inside the timed loop, so the reference also pays for collecting its keys.
    const QVector<Key> k = keys();
    QVector<int> order(k.size());
    // Sorts positions and not the keys, so only integers are moved.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      const int c = before(k[a], k[b]);
      // A negative result puts a first. On a tie the comparison of the codes decides, which gives
      // the many equal names a fixed order.
      return c != 0 ? c < 0 : *k[a].code < *k[b].code;
    });
    benchmark::DoNotOptimize(order.data());
  }
  state.SetItemsProcessed(state.iterations() * kListRows);
}

void BM_StableSortPriceKeys(benchmark::State& state) {
  referenceSort(state, [](const Key& a, const Key& b) {
    // A suspended row goes after a trading one. Two suspended rows count as equal and are left to
    // the tie-break, so prices are compared only when both trade.
    if (a.suspended != b.suspended)
      return a.suspended ? 1 : -1;
    if (a.suspended)
      return 0;
    return Orvex::ComparePrice(a.price, b.price, true);
  });
}
BENCHMARK(BM_StableSortPriceKeys);

void BM_StableSortNameKeys(benchmark::State& state) {
  referenceSort(state, [](const Key& a, const Key& b) {
    // The minus sign turns the order round, so later letters come first: "Z" goes before "A".
    return -QString::compare(a.spell, b.spell, Qt::CaseInsensitive);
  });
}
BENCHMARK(BM_StableSortNameKeys);

}  // namespace

int main(int argc, char** argv) {
  // Has to be set before the application object is created, because that is when Qt picks its
  // platform.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  bench = new Bench;
  const int rc = orvex::bench::runWithRatios(
      argc, argv,
      {{"BM_FillCellDataPage", "BM_NumberTexts"},
       {"BM_SortByPrice", "BM_StableSortPriceKeys"},
       {"BM_SortByName", "BM_StableSortNameKeys"},
       {"BM_ResponsePage", "BM_IndexedSwaps"},
       {"BM_PaintPage", "BM_BareDrawText"}});
  // Deleted while the application still exists, since it owns widgets.
  delete bench;
  return rc;
}
