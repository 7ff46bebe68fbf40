#pragma once
// The filter panel in a host named "filter" (message group "view", inner
// topic "in", observed by `bus`) over the download fixture's market, with
// the function plug-in and the shipped formula store, and the indicator
// chooser's recording stand-in listed.

#include <QJsonObject>
#include <QMetaType>
#include <QList>
#include <QString>

#include <memory>

#include "quote/picking/filter_panel.h"
#include "quote/picking/tests/download_fixture.h"
#include "testing/bus_observer.h"

struct SelfIndex;
Q_DECLARE_METATYPE(SelfIndex*)

namespace filtertest {

class FilterFixture : public downloadtest::DownloadFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new host and panel (reading filter.xml afresh); the old ones go.
  Orvex::CFilterPanel* makePanel();
  QString filterFile() const;
  // The widgets of a condition of the current panel.
  Orvex::FilterControl control(int id) const { return panel->controls().value(id); }
  void setRange(int id, const QString& lower, const QString& upper);
  void setText(int id, const QString& text);
  // Replaces a cached snapshot with `change` applied to it.
  void editSnapshot(const Orvex::tagCodeWithMultiNames& s, const std::function<void(Orvex::CurrStockDataEx&)>& change);
  // DoFilter over `stocks`; the codes that passed ("1:600000").
  QStringList passing(const QVector<Orvex::tagCodeWithMultiNames>& stocks, bool* ok = nullptr);
  // The "AttributeChanged" 6006 messages that reached the inner topic.
  QList<QJsonObject> published() const;
  // The next modal dialog is the download dialog's snapshot refresh,
  // which ends by itself.
  void expectRefresh();
  // The formula "MA" of the system store.
  SelfIndex* movingAverage() const;

  std::unique_ptr<Orvex::COrvexWidget> host;
  Orvex::CFilterPanel* panel = nullptr;
  std::unique_ptr<orvex::testing::BusObserver> bus;
};

// "setcode:code".
QString key(const Orvex::tagCodeWithMultiNames& s);

}  // namespace filtertest
