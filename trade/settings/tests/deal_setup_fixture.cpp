/*
 * Gives each settings test its own folders, a trader that really writes its file, and a way to act
 * as the user. A test fills the trader's record, calls open, works the controls, and reads the INI
 * files back by key. Boxes that will appear have to be answered in advance, because a modal dialog
 * blocks the call that opens it.
 */
#include "trade/settings/tests/deal_setup_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QMessageBox>

#include "common/dialogs/wr_config_file.h"
#include "common/platform/apphome.h"
#include "testing/dialog_description.h"

namespace dealsetup_test {

void WritingTrade::SetConfig() {
  ++saves;
  const QString dir = orvex::platform::applicationHomePath() + "/wt";
  QDir().mkpath(dir);
  WRConfigFile().WriteInitFile("wt_config.ini", dir, GetConfig());
}

void DealSetupTest::SetUp() { folders = std::make_unique<orvex::testing::TempFolders>(); }

void DealSetupTest::TearDown() {
  // The widget goes first, so the folders still exist while it is destroyed.
  widget.reset();
  folders.reset();
}

CDealSetupWidget& DealSetupTest::open() {
  // The new widget is built before the old one is deleted, and a reference from an earlier call
  // dangles afterwards.
  widget = std::make_unique<CDealSetupWidget>(&trade);
  return *widget;
}

void DealSetupTest::leave(QLineEdit* field, const QString& text) {
  field->setText(text);
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(field, &out);
}

QString DealSetupTest::configPath() const { return folders->homeFile("wt/wt_config.ini"); }

bool DealSetupTest::configWritten() const { return QFile::exists(configPath()); }

QVariant DealSetupTest::written(const QString& key) const {
  // A missing key gives an invalid QVariant, which toInt would turn into 0; use isValid to tell
  // the two apart.
  return QSettings(configPath(), QSettings::IniFormat).value(key);
}

QString DealSetupTest::uiSettingsPath() const {
  return folders->homeFile("config/system_settings.ini");
}

QVariant DealSetupTest::uiSetting(const QString& key) const {
  return QSettings(uiSettingsPath(), QSettings::IniFormat).value(key);
}

QString DealSetupTest::installRelauncherStandIn() {
  const QString journal = folders->appFile("restart.journal");
  const QString path = folders->appFile("restart");
  QFile script(path);
  EXPECT_TRUE(script.open(QIODevice::WriteOnly));
  // Called with jy and a process id of 123, the script writes "1 jy 123": argument count, first
  // argument, variable.
  script.write(QString("#!/bin/sh\necho \"$# $1 $ORVEX_RESTART_PID\" > '%1'\n").arg(journal).toUtf8());
  script.close();
  script.setPermissions(script.permissions() | QFile::ExeOwner | QFile::ExeUser);
  return journal;
}

void DealSetupTest::answerMessageBox() {
  responder.act([this](QDialog* dialog) {
    const orvex::testing::DialogDescription seen = orvex::testing::describeDialog(dialog);
    // A box of another class leaves a fixed text in place of its own, so a test comparing messages
    // fails.
    messages << (seen.className == "CMessageBox" ? seen.title + "|" + seen.text : QString("not the shared box"));
    dialog->done(QMessageBox::Ok);
  });
}

}  // namespace dealsetup_test
