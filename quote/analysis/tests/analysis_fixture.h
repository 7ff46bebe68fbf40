#pragma once
// The analysis dialogs over a context connected to the loopback market,
// with the shipped system formula store and the function plug-in, drawing
// with the shipped skins, and a host widget to parent dialogs made by
// class name (they take their context from it).

#include <QString>

#include <memory>

#include "quote/facade/host/orvex_widget.h"
#include "quote/panels/tests/panel_fixture.h"
#include "testing/recording_painter.h"

class QWidget;

namespace analysistest {

class AnalysisFixture : public panelstest::PanelFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Saves the widget as SCREENSHOT_DIR/<name>_<skin>.png for both shipped
  // skins (the dark one stays current); false when a file was not written.
  bool screenshots(QWidget* widget, const QString& name);
  // The texts recorded, in drawing order.
  static QStringList texts(const orvex::testing::RecordingDevice& device);
  // The text drawn right of `label` on its row; empty when none.
  static QString valueBeside(const orvex::testing::RecordingDevice& device, const QString& label);
  // The recorded text record with exactly that text; null when none.
  static const orvex::testing::RecordingDevice::Record* find(const orvex::testing::RecordingDevice& device,
                                                              const QString& text);

  std::unique_ptr<Orvex::COrvexWidget> host;
};

}  // namespace analysistest
