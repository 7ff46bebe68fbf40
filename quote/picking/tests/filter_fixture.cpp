/*
 * Prepares a running filter panel for the tests and gives them short ways to drive it and watch
 * it. Setup lays out the plug-in and formula files, starts the market of the base fixture,
 * subscribes an observer to the inner topic and builds the panel last. The helpers then act on the
 * current panel through its widgets, its filter call and the snapshot cache, while published
 * results are picked out of the observer's messages. Replacing the panel invalidates widget
 * pointers taken from the earlier one.
 */
#include "quote/picking/tests/filter_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>

#include "formula/compiler/selfface.h"
#include "quote/services/context/orvex_context.h"
#include "testing/analysis_dialog_standins.h"
#include "testing/wait.h"

namespace filtertest {

QString key(const Orvex::tagCodeWithMultiNames& s) {
  return QStringLiteral("%1:%2").arg(int(s.setcode)).arg(QString::fromLatin1(s.code));
}

void FilterFixture::SetUp() {
  // The engine loads its plug-ins once per process, from the first folder
  // that starts it: every test has them.
  ASSERT_TRUE(QDir(folders.app()).mkpath("extern"));
  ASSERT_TRUE(QFile::link(TARVO_PATH, folders.appFile("extern/libtarvo.so")));
  ASSERT_TRUE(QDir(folders.app()).mkpath("data"));
  ASSERT_TRUE(QFile::copy(SYSTEM_FORMULAS, folders.appFile("data/systemlab.dat")));
  // An ASSERT that fails in the base setup returns from that function alone; this wrapper stops
  // here too, before context is used.
  ASSERT_NO_FATAL_FAILURE(DownloadFixture::SetUp());
  ASSERT_TRUE(orvex::testing::waitUntil([this] { return context->SelfFace() != nullptr; }));
  orvex::testing::registerIndicatorChooserStandIn();
  bus = std::make_unique<orvex::testing::BusObserver>(context->RouterName());
  ASSERT_TRUE(bus->endpoint().subscribe("view", QByteArray("in")));
  // Waits for the subscription to work before a panel exists, so an early message is not lost.
  ASSERT_TRUE(panelstest::waitUntilListening(*bus, context->RouterName(), "view", "in"));
  makePanel();
  ASSERT_NE(panel, nullptr);
}

void FilterFixture::TearDown() {
  // The host goes first: it was built on the context and must not outlive what the base fixture
  // takes down.
  host.reset();
  bus.reset();
  DownloadFixture::TearDown();
}

Orvex::CFilterPanel* FilterFixture::makePanel() {
  host.reset();
  // Cleared at once, so that a failed createPanel() leaves null and not a pointer into the
  // destroyed host.
  panel = nullptr;
  host = std::make_unique<Orvex::COrvexWidget>(*context, nullptr, nullptr);
  host->setObjectName("filter");
  host->setMessageGroup("view");
  host->setInnerGroup("in");
  host->resize(1200, 34);
  if (host->createPanel(Orvex::CFilterPanel::kKind, 0, nullptr))
    panel = qobject_cast<Orvex::CFilterPanel*>(host->panel());
  return panel;
}

QString FilterFixture::filterFile() const {
  return context->config().userConfigPath().absoluteFilePath(QStringLiteral("filter.xml"));
}

void FilterFixture::setRange(int id, const QString& lower, const QString& upper) {
  const Orvex::FilterControl c = control(id);
  ASSERT_NE(c.left, nullptr) << id;
  ASSERT_NE(c.right, nullptr) << id;
  c.left->setText(lower);
  c.right->setText(upper);
}

void FilterFixture::setText(int id, const QString& text) {
  const Orvex::FilterControl c = control(id);
  ASSERT_NE(c.left, nullptr) << id;
  // A second field would mean a range condition, for which setRange() is the right helper.
  ASSERT_EQ(c.right, nullptr) << id;
  c.left->setText(text);
}

void FilterFixture::editSnapshot(const Orvex::tagCodeWithMultiNames& s,
                                 const std::function<void(Orvex::CurrStockDataEx&)>& change) {
  Orvex::CurrStockDataEx q{};
  ASSERT_TRUE(comm().GetCurrStockDataEx(s, q)) << key(s).toStdString();
  change(q);
  // The changed copy must be stored again; changing q alone would not reach the cache.
  comm().SetCurrStockDataEx(s, q);
}

QStringList FilterFixture::passing(const QVector<Orvex::tagCodeWithMultiNames>& stocks, bool* ok) {
  QVector<Orvex::tagCodeWithMultiNames> results;
  // DoFilter() gets a copy because the caller's list is const. The range 0 to size() covers the
  // whole list in one call.
  QVector<Orvex::tagCodeWithMultiNames> candidates = stocks;
  const bool done = panel->DoFilter(results, candidates, 0, static_cast<unsigned long>(candidates.size()));
  if (ok)
    *ok = done;
  QStringList out;
  for (const auto& s : results)
    out << key(s);
  return out;
}

QList<QJsonObject> FilterFixture::published() const {
  QList<QJsonObject> out;
  for (const auto& m : bus->messages()) {
    const QJsonObject o = QJsonDocument::fromJson(m.msg).object();
    // Other traffic on the bus is passed over: topic, command and key must all match.
    if (m.topic == "in" && o.value("cmd").toString() == "AttributeChanged" &&
        o.value("key").toInt() == Orvex::CFilterPanel::kResultKey)
      out << o;
  }
  return out;
}

void FilterFixture::expectRefresh() {
  // Checks the type of the dialog and does nothing else to it, leaving it to finish alone.
  responder->act([](QDialog* shown) { EXPECT_NE(qobject_cast<Orvex::CDownloadDlg*>(shown), nullptr); });
}

SelfIndex* FilterFixture::movingAverage() const {
  ISelfFace* face = context->SelfFace();
  // Null while the formula engine is not available, so callers check before use.
  return face ? face->GetIt(0, "MA") : nullptr;
}

}  // namespace filtertest
