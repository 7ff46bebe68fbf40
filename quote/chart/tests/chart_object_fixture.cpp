#include "quote/chart/tests/chart_object_fixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "bus/endpoint.h"
#include "formula/compiler/text_protection.h"
#include "quote/services/context/orvex_context.h"
#include "testing/wait.h"

namespace charttest {

using namespace Orvex;

namespace {

// What the editor hands the store: Base64 of the source's RC5 cipher text
// under the store's own key.
std::string memoryForm(std::string plain) {
  RC5_encrypt("", plain);
  std::string out;
  Base64Encode(plain, out);
  return out;
}

}  // namespace

ISelfFace& ChartObjectFixture::face() const {
  ISelfFace* face = context ? context->SelfFace() : nullptr;
  if (!face)
    throw std::runtime_error("no formula store: start() first");
  return *face;
}

int ChartObjectFixture::addFormula(short set, const char* code, const std::string& plain, int32_t drawMode) {
  ISelfFace& store = face();
  // The catalogue outlives a test's context: an earlier test's formula of
  // the same code goes first.
  if (store.GetIt(set, code) && !store.DelOne(set, code))
    throw std::runtime_error(std::string("formula ") + code + " cannot be replaced");
  SelfIndex* rec = store.CreateNew();
  rec->nset = set;
  std::strncpy(rec->code, code, sizeof rec->code - 1);
  std::strncpy(rec->name, code, sizeof rec->name - 1);
  rec->ndrawmode = drawMode;
  store.SetSrc(rec, memoryForm(plain).c_str(), nullptr);
  if (!store.SubNew(set, code))
    throw std::runtime_error(std::string("formula ") + code + " not stored: " + store.GetLastErr());
  char name[100] = {};
  std::strncpy(name, code, sizeof name - 1);
  return store.GetIndexNo(set, name);
}

int ChartObjectFixture::addFormulaToSet(short set, const char* code, const std::string& plain) {
  addFormula(0, code, plain);
  ISelfFace& store = face();
  const QByteArray path = folders.homeFile("userlab.dat").toUtf8();
  sqlite3* db = nullptr;
  bool moved = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  // The formula's row, and its parameter rows when it has any.
  for (const char* sql : {"update Formular set nset=?1 where nset=0 and code=?2;",
                          "update ParaInfo set nset=?1 where nset=0 and code=?2;"}) {
    sqlite3_stmt* stmt = nullptr;
    moved = moved && sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_bind_int(stmt, 1, set) == SQLITE_OK &&
            sqlite3_bind_text(stmt, 2, code, -1, SQLITE_TRANSIENT) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_DONE && (sqlite3_changes(db) == 1 || std::strstr(sql, "ParaInfo"));
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  if (!moved)
    throw std::runtime_error(std::string("formula ") + code + " not moved in " + path.constData());
  store.DelOne(0, code);
  store.ReLoad(set, code);
  char name[100] = {};
  std::strncpy(name, code, sizeof name - 1);
  const int index = store.GetIndexNo(set, name);
  if (index < 0)
    throw std::runtime_error(std::string("formula ") + code + " not in its set");
  return index;
}

void ChartObjectFixture::editFormula(short set, const char* code, const std::string& plain) {
  ISelfFace& store = face();
  SelfIndex* rec = store.GetIt(set, code);
  if (!rec)
    throw std::runtime_error(std::string("no formula ") + code);
  store.SetSrc(rec, memoryForm(plain).c_str(), nullptr);
  if (!store.SaveIt(set, code, nullptr))
    throw std::runtime_error(std::string("formula ") + code + " not saved");
}

void ChartObjectFixture::sendNotice(const QJsonObject& notice) {
  if (!editor_)
    editor_ = std::make_unique<orvex::testing::BusObserver>(context->RouterName());
  ASSERT_TRUE(editor_->endpoint().sendMessage("Global", "FormularNotify",
                                              QJsonDocument(notice).toJson(QJsonDocument::Compact)));
}

void ChartObjectFixture::notifyStored(short set, const char* code) {
  sendNotice({{"type", "modify"}, {"set", set}, {"key", code}, {"old_key", code}});
}

void ChartObjectFixture::notifyDeleted(short set) { sendNotice({{"type", "del"}, {"set", set}}); }

CChartSelfIndexObject* ChartObjectFixture::shownIn(const ChartRegion& region, const char* code) {
  for (int j = 0; j < region.objectCount; ++j) {
    IChartObject* o = region.objects[j];
    auto* f = o && o->type() == 0 ? static_cast<CChartSelfIndexObject*>(o) : nullptr;
    if (f && qstrcmp(f->zbcode(), code) == 0)
      return f;
  }
  return nullptr;
}

tagCodeWithMultiNames ChartObjectFixture::stockOf(short setcode, const char* code) const {
  tagCodeWithMultiNames stock = invalidStockRecord();
  if (!context->quoteLink().GetStock(GetNKey(setcode, code), stock))
    throw std::runtime_error(std::string("no stock ") + code);
  return stock;
}

std::vector<AnalyData> ChartObjectFixture::loaded(short setcode, const char* code, Period period) {
  cache->AddDataType(setcode, code, period);
  std::vector<AnalyData> out;
  orvex::testing::waitUntil([&] { return !bars(setcode, code, period).empty(); });
  out = bars(setcode, code, period);
  if (out.empty())
    throw std::runtime_error(std::string("no bars of ") + code);
  return out;
}

std::unique_ptr<CChartSelfIndexObject> ChartObjectFixture::make(int kind, long index,
                                                                const tagCodeWithMultiNames& stock,
                                                                Period period, const char* code) {
  return std::make_unique<CChartSelfIndexObject>(*context, axis, stock, OBJECT_TYPE(kind), index, period,
                                                 code);
}

std::vector<double> ChartObjectFixture::values(const CChartSelfIndexObject& object, int output, int count) {
  const double* series = ObjectAccess::output(object, output);
  return series ? std::vector<double>(series, series + count) : std::vector<double>();
}

int ChartObjectFixture::refCount(short setcode, const char* code, Period period, bool similarK) {
  const ChartReqKey k = key(setcode, code, period, similarK);
  return Access::known(*cache, k) ? Access::data(*cache, k).refCount.load() : 0;
}

std::vector<double> movingMean(const std::vector<double>& values, int n) {
  std::vector<double> out(values.size(), std::numeric_limits<double>::quiet_NaN());
  for (size_t i = size_t(n - 1); i < values.size(); ++i) {
    double sum = 0;
    for (size_t j = i + 1 - size_t(n); j <= i; ++j)
      sum += values[j];
    out[i] = sum / n;
  }
  return out;
}

std::vector<double> closesOf(const std::vector<AnalyData>& bars) {
  std::vector<double> closes;
  for (const AnalyData& b : bars)
    closes.push_back(b.close);
  return closes;
}

}  // namespace charttest
