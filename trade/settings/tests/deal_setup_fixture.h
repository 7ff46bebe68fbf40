#pragma once
// The settings widget's tests: per-test home and application folders, a
// fake trader whose SetConfig writes wt/wt_config.ini as the real trader
// does, a dialog responder, and helpers to leave a field and read the
// written files back.

#include <gtest/gtest.h>

#include <QSettings>
#include <QStringList>
#include <QString>
#include <memory>

#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "testing/temp_folders.h"
#include "trade/settings/deal_setup_widget.h"

namespace dealsetup_test {

class WritingTrade : public orvex::testing::FakeTrade {
 public:
  void SetConfig() override;
  int saves = 0;
};

class DealSetupTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new widget over the trader's record as it is now.
  CDealSetupWidget& open();
  // Types the text into a field and moves the focus out of it.
  void leave(QLineEdit* field, const QString& text);
  // The written trade configuration file, and whether it exists.
  QString configPath() const;
  bool configWritten() const;
  QVariant written(const QString& key) const;
  QString uiSettingsPath() const;
  QVariant uiSetting(const QString& key) const;
  // A relauncher stand-in in the application folder that writes its
  // arguments and ORVEX_RESTART_PID to a journal.
  QString installRelauncherStandIn();
  // The next modal dialog, a QMessageBox, is ended with Ok and its title
  // and text are kept in `messages` ("title|text").
  void answerMessageBox();

  QStringList messages;

  std::unique_ptr<orvex::testing::TempFolders> folders;
  WritingTrade trade;
  orvex::testing::DialogResponder responder;
  std::unique_ptr<CDealSetupWidget> widget;
};

}  // namespace dealsetup_test
