#include "quote/facade/host/tests/host_fixture.h"

#include <QFile>
#include <QKeyEvent>
#include <QPainter>

#include "skin/skin_implement.h"

namespace hosttest {

ProbeScript probe;

void HostFixture::SetUp() {
  ASSERT_TRUE(QFile::link(SKIN_PACKAGE_DIR, folders.appFile("skin")));
  makeContext();
  ASSERT_TRUE(context->Initialize(nullptr)) << qPrintable(context->errorMsg());
  ASSERT_TRUE(context->skin()->ChangeSkin("dark"));
  quotes->setInitialized(true);
  pufa = quotes->add(1, "600000", "浦发银行");
  moutai = quotes->add(1, "600519", "贵州茅台");
  pingan = quotes->add(0, "000001", "平安银行");
  probe = ProbeScript();
}

ProbePanel::ProbePanel(Orvex::COrvexWidget* host) : CBasePanel(host) { ++probe.alive; }

ProbePanel::~ProbePanel() { --probe.alive; }

bool ProbePanel::create() {
  probe.seen << "create";
  return probe.create;
}

QWidget* ProbePanel::createCaptionBar() {
  probe.seen << "caption";
  return new QWidget(host());
}

void ProbePanel::paintEvent(QPainter& painter) {
  probe.seen << "paint";
  // Left on the painter on purpose: the host restores it.
  painter.setPen(Qt::red);
}

bool ProbePanel::preEvent(QEvent*) {
  probe.seen << "pre";
  return probe.handled;
}

bool ProbePanel::mouseMoveEvent(QMouseEvent*) {
  probe.seen << "move";
  return probe.handled;
}

bool ProbePanel::mouseReleaseEvent(QMouseEvent*) {
  probe.seen << "release";
  if (probe.onRelease)
    probe.onRelease(orvexHost());
  // Members stay usable after replacing itself.
  probe.seen << marker;
  return probe.handled;
}

bool ProbePanel::keyPressEvent(QKeyEvent* event) {
  probe.seen << "key:" + event->text();
  return probe.handled;
}

bool ProbePanel::touchEvent(QTouchEvent*) {
  probe.seen << "touch";
  return probe.touch;
}

void ProbePanel::setPanelAttributeValue(Orvex::PanelAttibute id, int value) {
  probe.seen << QStringLiteral("int:%1=%2").arg(id).arg(value);
}

ProbeKind::ProbeKind(Orvex::PanelType type)
    : type_(type), old_(Orvex::SetPanelMaker(type, &Orvex::MakePanel<ProbePanel>)) {}

ProbeKind::~ProbeKind() { Orvex::SetPanelMaker(type_, old_); }

}  // namespace hosttest
