#pragma once
// A quote-analysis context over the library's own communicator, started up
// against the loopback quote server's market (the standard market with a
// few more securities and Beijing closed for the day), drawing with the
// shipped skins; local time pinned to UTC+8, Chinese the default locale.
// And a scope that installs a panel class for one kind, and a fixture with
// a probe panel in a host.

#include <QLocale>

class QPainter;
class QWidget;

#include <functional>
#include <memory>

#include "quote/comm/comm_settings.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/services/context/tests/context_fixture.h"
#include "testing/bus_observer.h"
#include "testing/quote_market.h"
#include "testing/quote_server.h"
#include "testing/time_zone.h"

namespace panelstest {

class PanelFixture : public contexttest::ContextFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Connects, waits until the start-up chain ended and fetches the
  // snapshot of every stock of the market into the communicator's cache.
  void connectMarket();
  // Grabs `widget` in the light and then the dark skin into
  // <folder>/<name>_<skin>.png, the widget and its children polished anew
  // (and given the skin's style sheet when `styleSheet`); false when an
  // image could not be written.
  bool screenshotsInBothSkins(QWidget* widget, const QString& folder, const QString& name,
                              bool styleSheet = false);
  // A stock of the communicator's code list (the invalid stock when unknown).
  Orvex::tagCodeWithMultiNames stock(qint16 setcode, const char* code) const;
  Orvex::CQuoteComm& comm() { return context->communication(); }

  // 2: the loopback server is listed as a Level-2 server too and the
  // context connects at level 2 (set before SetUp).
  int quoteLevel = 1;
  // Changes the served market before the server answers (set before SetUp).
  std::function<void(orvex::testing::QuoteMarket&)> adjustMarket;
  orvex::testing::FixedTimeZone zone;
  QLocale oldLocale;
  Orvex::CommSettings savedComm = Orvex::commSettings();
  std::shared_ptr<orvex::testing::QuoteMarket> market;
  orvex::testing::LoopbackQuoteServer server;
};

// Waits until `observer`, subscribed to `topic` in `group`, receives what
// another endpoint sends there (a group's first pipes connect in the
// background), then forgets the pings.
bool waitUntilListening(orvex::testing::BusObserver& observer, const QString& router,
                        const QByteArray& group, const QByteArray& topic);

// Installs `Panel` for `type` for the scope's life.
template <class Panel>
class PanelKindScope {
 public:
  explicit PanelKindScope(Orvex::PanelType type)
      : type_(type), old_(Orvex::SetPanelMaker(type, &Orvex::MakePanel<Panel>)) {}
  ~PanelKindScope() { Orvex::SetPanelMaker(type_, old_); }

 private:
  Orvex::PanelType type_;
  Orvex::PanelMaker old_;
};

// The kind whose maker the probe fixtures replace for their scope.
constexpr Orvex::PanelType kProbeKind = 33;

// A panel class of `Base` that makes itself and draws nothing.
template <class Base>
class BareProbe : public Base {
 public:
  using Base::Base;
  bool create() override { return true; }
  void paintEvent(QPainter&) override {}
};

// The fixture connected, with a host showing a `Panel` made for the probe
// kind (no groups, no attributes).
template <class Panel>
class HostedPanelFixture : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    connectMarket();
    host = std::make_unique<Orvex::COrvexWidget>(*context, nullptr, nullptr);
    ASSERT_TRUE(host->createPanel(kProbeKind, 0, nullptr));
    panel = static_cast<Panel*>(host->panel());
  }
  void TearDown() override {
    host.reset();
    PanelFixture::TearDown();
  }

  PanelKindScope<Panel> kind{kProbeKind};
  std::unique_ptr<Orvex::COrvexWidget> host;
  Panel* panel = nullptr;
};

}  // namespace panelstest
