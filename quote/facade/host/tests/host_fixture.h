#pragma once
// A context over the fake quote link with the shipped skins, initialised
// and marked as having finished its start-up, with a small code list; and
// a probe panel whose answers tests choose, installed for one kind at a time.

#include <QStringList>

#include <functional>

#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/panels/base/base_panel.h"
#include "quote/panels/base/standin_panel.h"
#include "quote/services/context/tests/context_fixture.h"

namespace hosttest {

class HostFixture : public contexttest::ContextFixture {
 protected:
  void SetUp() override;
  Orvex::CStandInPanel* standIn(const Orvex::COrvexWidget& host) const {
    return qobject_cast<Orvex::CStandInPanel*>(host.panel());
  }

  Orvex::tagCodeWithMultiNames pufa, pingan, moutai;
};

// What every probe panel answers, and what the probes saw.
struct ProbeScript {
  bool create = true;
  bool handled = false;  // the result of every event handler
  bool touch = false;
  // Run inside mouseReleaseEvent, with the probe's host.
  std::function<void(Orvex::COrvexWidget*)> onRelease;
  QStringList seen;
  int alive = 0;
};
extern ProbeScript probe;

class ProbePanel : public Orvex::CBasePanel {
  Q_OBJECT
 public:
  explicit ProbePanel(Orvex::COrvexWidget* host);
  ~ProbePanel() override;
  bool create() override;
  QWidget* createCaptionBar() override;
  void paintEvent(QPainter& painter) override;
  bool preEvent(QEvent* event) override;
  bool mouseMoveEvent(QMouseEvent* event) override;
  bool mouseReleaseEvent(QMouseEvent* event) override;
  bool keyPressEvent(QKeyEvent* event) override;
  bool touchEvent(QTouchEvent* event) override;
  using Orvex::CBasePanel::setPanelAttributeValue;
  void setPanelAttributeValue(Orvex::PanelAttibute id, int value) override;

  QString marker = QStringLiteral("alive");
};

// Installs the probe for one kind for the scope's life.
class ProbeKind {
 public:
  explicit ProbeKind(Orvex::PanelType type);
  ~ProbeKind();

 private:
  Orvex::PanelType type_;
  Orvex::PanelMaker old_;
};

}  // namespace hosttest
