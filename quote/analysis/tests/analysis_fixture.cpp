/*
 * Prepares the application folder, market connection and host widget that the dialog tests need,
 * and reads back what a dialog painted on a recording device. The plug-in and formula store must
 * be in place before the base SetUp(). The text helpers work on the recorded drawing, so a test
 * paints first and then looks up labels and values.
 */
#include "quote/analysis/tests/analysis_fixture.h"

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QStyle>
#include <QFile>
#include <QImage>
#include <QWidget>

#include <cmath>

#include "skin/skin_implement.h"
#include "testing/wait.h"

namespace analysistest {

using orvex::testing::RecordingDevice;

void AnalysisFixture::SetUp() {
  // The engine loads its plug-ins once per process, from the first folder
  // that starts it: every test has them.
  ASSERT_TRUE(QDir(folders.app()).mkpath("extern"));
  ASSERT_TRUE(QFile::link(TARVO_PATH, folders.appFile("extern/libtarvo.so")));
  ASSERT_TRUE(QDir(folders.app()).mkpath("data"));
  ASSERT_TRUE(QFile::copy(SYSTEM_FORMULAS, folders.appFile("data/systemlab.dat")));
  PanelFixture::SetUp();
  connectMarket();
  // The context is filled in while events run, so the host is made only once the context has its
  // face.
  ASSERT_TRUE(orvex::testing::waitUntil([this] { return context->SelfFace() != nullptr; }));
  host = std::make_unique<Orvex::COrvexWidget>(*context, nullptr, nullptr);
}

void AnalysisFixture::TearDown() {
  // The host was built on the context, so it goes before the base takes that down.
  host.reset();
  PanelFixture::TearDown();
}

bool AnalysisFixture::screenshots(QWidget* widget, const QString& name) {
  return screenshotsInBothSkins(widget, QStringLiteral(SCREENSHOT_DIR), name);
}

QStringList AnalysisFixture::texts(const RecordingDevice& device) {
  QStringList out;
  for (const RecordingDevice::Record& r : device.recordsOf(RecordingDevice::Kind::Text))
    out << r.text;
  return out;
}

// The pointer refers into the device's own records, so use it before the device is cleared or
// painted on again.
const RecordingDevice::Record* AnalysisFixture::find(const RecordingDevice& device, const QString& text) {
  for (const RecordingDevice::Record& r : device.records()) {
    if (r.kind == RecordingDevice::Kind::Text && r.text == text)
      return &r;
  }
  return nullptr;
}

QString AnalysisFixture::valueBeside(const RecordingDevice& device, const QString& label) {
  const RecordingDevice::Record* name = find(device, label);
  if (!name)
    return QString();
  const QRectF at = orvex::testing::inkBox(*name);
  for (const RecordingDevice::Record& r : device.records()) {
    if (r.kind != RecordingDevice::Kind::Text)
      continue;
    const QRectF ink = orvex::testing::inkBox(r);
    // The first match in drawing order wins, not the nearest. With the label centred at y 40, a
    // text centred at 45 is on its row and one at 46 is not.
    if (&r != name && ink.left() > at.right() && std::abs(ink.center().y() - at.center().y()) < 6)
      return r.text;
  }
  return QString();
}

}  // namespace analysistest
