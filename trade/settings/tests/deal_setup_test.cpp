// The plug-in's export, the window's frame and navigation lists, and the
// plain settings pages against wt/wt_config.ini.
#include <dlfcn.h>

#include <QDir>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QSignalSpy>
#include <QTranslator>

#include "common/controls/switch_ex.h"
#include "common/dialogs/trade_config.h"
#include "common/dialogs/wr_config_file.h"
#include "skin/skin.h"
#include "testing/full_disk.h"
#include "testing/recording_painter.h"
#include "trade/settings/tests/deal_setup_fixture.h"

namespace dealsetup_test {
namespace {

using orvex::testing::RecordingDevice;
using OrvexSkin::CSkin;

using Create = QWidget* (*)(QelmTrade::ITrade*);

TEST_F(DealSetupTest, PluginMakesTheWidgetWithTheListsOfTheWindowMode) {
  // RTLD_NOW resolves all functions at load time, so an unresolved one fails here with a dlerror
  // text and not at some later call.
  void* library = dlopen(ORVEX_BIN_DIR "/libdealSetup.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto create = reinterpret_cast<Create>(dlsym(library, "CreateModuleWidget"));
  ASSERT_NE(create, nullptr);
  // Without a trader the export returns null and builds no widget.
  EXPECT_EQ(create(nullptr), nullptr);
  // Only mode 2 has a third system entry; modes 0 and 3 both have two.
  const struct {
    int mode;
    int systemEntries;
  } cases[] = {{0, 2}, {2, 3}, {3, 2}};
  for (const auto& c : cases) {
    trade.GetConfig()->wtMode = c.mode;
    // The widget comes without a parent, so the caller owns it and the unique_ptr has to delete
    // it.
    std::unique_ptr<QWidget> made(create(&trade));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parentWidget(), nullptr);
    EXPECT_EQ(made->size(), QSize(659, 641));
    // The plug-in's objects are built from the same sources as this test's.
    auto* system = static_cast<CNavWidget*>(made->findChild<QWidget*>("widget_system"));
    auto* tradeList = static_cast<CNavWidget*>(made->findChild<QWidget*>("widget_trade"));
    auto* tradeStack = made->findChild<QStackedWidget*>("stackedWidget_trade");
    ASSERT_TRUE(system && tradeList && tradeStack);
    EXPECT_EQ(system->count(), c.systemEntries) << "mode " << c.mode;
    EXPECT_EQ(tradeList->btnList(), QStringList({"默认设置", "提示设置"}));
    // The stack keeps all four pages although the list offers two, so code that indexes the pages
    // must not take the list's length for theirs.
    EXPECT_EQ(tradeStack->count(), 4);
  }
  EXPECT_EQ(trade.saves, 0) << "building the widget writes nothing";
}

TEST_F(DealSetupTest, SwitchBarShowsTheThreeGroups) {
  CDealSetupWidget& w = open();
  CSwitchEx* bar = w.switchBar();
  EXPECT_EQ(bar->objectName(), "switchex_widget");
  EXPECT_EQ(bar->width(), 657);
  EXPECT_EQ(bar->minimumHeight(), 60);
  QVector<SwitchItem*> items = bar->GetItemsLeft();
  ASSERT_EQ(items.size(), 3);
  QString label;
  EXPECT_EQ(bar->GetCurSel(label), items[0]);
  EXPECT_EQ(label, "系统设置");
  // Group 0 is selected at the start, so going 2, 1, 0 makes each step a real change of page.
  for (int i : {2, 1, 0}) {
    bar->SetCurSel(items[i], true);
    EXPECT_EQ(w.form().stackedWidget->currentIndex(), i);
  }
  // The widget's own index setter has to reach the same stack as the bar does.
  w.SetCurrentIndex(2);
  EXPECT_EQ(w.form().stackedWidget->currentWidget(), w.form().page_14);
}

TEST_F(DealSetupTest, NavigationListsSwitchTheirStacks) {
  // Mode 2 gives three rows, which fill the list down to y 150.
  trade.GetConfig()->wtMode = 2;
  CDealSetupWidget& w = open();
  w.resize(659, 641);
  CNavWidget* nav = w.form().widget_system;
  QSignalSpy spy(nav, &CNavWidget::signal_onclicked);
  auto press = [nav](int y) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(30, y), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(nav, &e);
  };
  // The edges are exclusive: y 0 is no row, and y 150 is already past the third one.
  press(0);
  press(3 * 50);
  press(400);
  EXPECT_EQ(spy.count(), 0) << "y 0 and rows past the list emit nothing";
  // The last pixel of the third row: 149 / 50 is 2, the row the signal reports and the page the
  // stack shows.
  press(149);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.last().at(0).toInt(), 2);
  EXPECT_EQ(w.form().stackedWidget_system->currentIndex(), 2);
  press(149);
  EXPECT_EQ(spy.count(), 2) << "the selected row is reported again";
}

// Checks what the navigation list paints by recording the drawing calls, so the results are exact
// rectangles and colours and not pixels. The skin is loaded once for the suite, before the first
// list is created.
class NavPainting : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(CSkin::Instance()->Load(ORVEX_BIN_DIR "/skin"));
    ASSERT_TRUE(CSkin::Instance()->ChangeSkin("dark"));
  }
  // Returns the rectangles filled with the colour the skin has for the key. They are recognised by
  // colour alone, so two keys with the same colour in the dark skin could not be told apart here.
  QList<QRectF> fills(const char* key) {
    RecordingDevice device(nav.size());
    // DrawChildren without DrawWindowBackground keeps the widget's own background fill out of the
    // record.
    nav.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    QList<QRectF> rects;
    const QColor colour = CSkin::Instance()->GetColor(key);
    for (const auto& r : device.recordsOf(RecordingDevice::Kind::Rect))
      if (r.brush.style() != Qt::NoBrush && r.brush.color() == colour) rects << r.rect;
    return rects;
  }
  void send(QEvent::Type type, int y) {
    // A move is sent with no button held, as plain hovering; the other event types carry the left
    // button.
    QMouseEvent e(type, QPointF(30, y), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&nav, &e);
  }
  CNavWidget nav;
};

TEST_F(NavPainting, SelectedRowAndRightColumnStayUnpainted) {
  nav.resize(120, 300);
  nav.SetBtnList({"A", "B", "C"});
  // y 60 lies in row 1, which spans 50 to 100.
  send(QEvent::MouseButtonPress, 60);
  const QList<QRectF> border = fills("NavSwitchBorder");
  // The fill leaves a gap for the selected row: one piece for row 0, and one from y 100 down to
  // the bottom at 300, so 200 high. Both are 119 wide in a list of 120, which leaves the last
  // column free.
  EXPECT_TRUE(border.contains(QRectF(0, 0, 119, 50)));
  EXPECT_TRUE(border.contains(QRectF(0, 100, 119, 200)));
  EXPECT_EQ(border.size(), 2);
}

TEST_F(NavPainting, HoverFollowsThePointerAndGoesOnLeaving) {
  nav.resize(120, 300);
  nav.SetBtnList({"A", "B", "C"});
  EXPECT_TRUE(fills("NavSwitchBgHover").isEmpty());
  // y 120 is in row 2, so the hover fill starts at y 100. Unlike the border fill it takes the full
  // width of 120.
  send(QEvent::MouseMove, 120);
  EXPECT_EQ(fills("NavSwitchBgHover"), QList<QRectF>{QRectF(0, 100, 120, 50)});
  send(QEvent::MouseMove, 200);  // below the rows: the hover stays
  EXPECT_EQ(nav.hover(), 2);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&nav, &leave);
  // Leaving puts the hover back on the selected row, which gets no hover fill, so none is left to
  // see.
  EXPECT_EQ(nav.hover(), nav.current());
  EXPECT_TRUE(fills("NavSwitchBgHover").isEmpty());
}

TEST_F(NavPainting, RowTextsUseTheSelectedAndNormalKeys) {
  nav.resize(120, 300);
  nav.SetBtnList({"甲", "乙"});
  RecordingDevice device(nav.size());
  nav.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
  // Maps each text drawn to its pen colour. The first row counts as selected without any press.
  QMap<QString, QColor> colours;
  for (const auto& r : device.recordsOf(RecordingDevice::Kind::Text))
    colours[r.text] = r.pen.color();
  EXPECT_EQ(colours.value("甲"), CSkin::Instance()->GetColor("NavSwitchFgSelect"));
  EXPECT_EQ(colours.value("乙"), CSkin::Instance()->GetColor("NavSwitchFgNormal"));
}

TEST_F(DealSetupTest, DefaultViewTextsOpenAndSave) {
  // Stored text, list index shown, text saved. An empty or unknown text opens at index 0 and is
  // therefore saved as ptmr: saving normalises the value and does not keep what was stored.
  const struct {
    const char* stored;
    int shown;
    const char* saved;
  } cases[] = {{"zjgp", 2, "zjgp"}, {"ptmc", 1, "ptmc"}, {"ptmr", 0, "ptmr"},
               {"", 0, "ptmr"},     {"xyz", 0, "ptmr"}};
  for (const auto& c : cases) {
    trade.GetConfig()->isDefaultView = c.stored;
    // Each pass needs a new widget, as the record is changed before the widget is made from it.
    CDealSetupWidget& w = open();
    EXPECT_EQ(w.form().comboBox_system_defaultView->currentIndex(), c.shown) << c.stored;
    w.WriteAllParm();
    EXPECT_EQ(written("SystemConfig/isDefaultView").toString(), c.saved) << c.stored;
  }
  trade.GetConfig()->isDefaultView = "ptmr";
  // On a list that cannot be edited, setCurrentText selects the entry with that text; it is the
  // entry the case above reached as index 2.
  open().form().comboBox_system_defaultView->setCurrentText("资金股票");
  widget->WriteAllParm();
  EXPECT_EQ(written("SystemConfig/isDefaultView").toString(), "zjgp");
}

TEST_F(DealSetupTest, LockTimeIsAnIntegerUpToOneThousand) {
  trade.GetConfig()->isLockTime = 15;
  CDealSetupWidget& w = open();
  QLineEdit* lock = w.form().lineEdit_system_lockTime;
  EXPECT_EQ(lock->text(), "15");
  int pos = 0;
  for (const char* refused : {"1001", "-1", "abc"}) {
    // validate takes the text and the position by reference, so both have to be variables.
    QString text = refused;
    // Invalid is stronger than Intermediate: a line edit does not let the user type such a text at
    // all.
    EXPECT_EQ(lock->validator()->validate(text, pos), QValidator::Invalid) << refused;
  }
  QString top = "1000";
  EXPECT_EQ(lock->validator()->validate(top, pos), QValidator::Acceptable);
  lock->clear();
  w.WriteAllParm();
  // toInt gives 0 for a missing key too, so the isValid check after it is what proves that an
  // empty field is written as 0.
  EXPECT_EQ(written("SystemConfig/isLockTime").toInt(), 0);
  EXPECT_TRUE(written("SystemConfig/isLockTime").isValid());
}

TEST_F(DealSetupTest, OutOfRangeIndexSavesMinusOneAndTwoInACheckBoxSavesZero) {
  QelmTrade::MyConfig& c = *trade.GetConfig();
  // 9 and -3 lie outside their lists, so no entry is selected and the index is -1. Saving writes
  // that -1, and the stored number is lost.
  c.iBuyPriceType = 9;
  c.isBuyInput = -3;
  // Only 1 ticks the box. A stored 2 opens unticked and comes back as 0.
  c.iOnclickPk = 2;
  c.iCancleConfirm = 1;
  CDealSetupWidget& w = open();
  EXPECT_EQ(w.form().comboBox_trade_buyPrice->currentIndex(), -1);
  EXPECT_FALSE(w.form().checkBox_trade_pk->isChecked());
  EXPECT_TRUE(w.form().checkBox_trade_cancle->isChecked());
  w.WriteAllParm();
  EXPECT_EQ(written("DealSetup/iBuyPriceType").toInt(), -1);
  EXPECT_EQ(written("SystemConfig/isBuyInput").toInt(), -1);
  EXPECT_EQ(written("DealSetup/iOnclickPk").toInt(), 0);
  EXPECT_EQ(written("DealSetup/iCancleConfirm").toInt(), 1);
}

// Every plain field goes through its control unchanged, the hidden ones
// included.
TEST_F(DealSetupTest, EveryPlainFieldRoundTripsAndHiddenControlsStayHidden) {
  QelmTrade::MyConfig& c = *trade.GetConfig();
  c.isBuyInput = 1;
  c.isSellInput = 1;
  c.isPreBuyType = 1;
  c.isPreSellType = 1;
  c.isWtLinkHq = 1;
  c.isHqLinkWt = 1;
  c.isFontType = 2;
  c.iBuyPriceType = 5;
  c.iSellPriceType = 6;
  c.iBuyQty = 3;
  c.iSellQty = 4;
  c.iWtSucceedClearType = 2;
  c.iWtLineEditFocusType = 1;
  c.iOnclickPk = 1;
  c.iWtPreConfirm = 1;
  c.iWtsucceedConfirm = 1;
  c.isSkinType = 7;
  c.stock = "0";
  c.sBuy = "Ctrl+B";
  // Saving writes through the trader's own record, so the comparison needs a copy taken before the
  // widget touches it.
  const QelmTrade::MyConfig before = c;
  CDealSetupWidget& w = open();
  // isHidden reports an explicit hide. isVisible would be false for all controls here, since the
  // window is never shown.
  for (QWidget* hidden :
       {static_cast<QWidget*>(w.form().label_14), static_cast<QWidget*>(w.form().comboBox_system_fontSize),
        static_cast<QWidget*>(w.form().label_15), static_cast<QWidget*>(w.form().comboBox_system_language),
        static_cast<QWidget*>(w.form().label_8), static_cast<QWidget*>(w.form().line_5),
        static_cast<QWidget*>(w.form().label_9), static_cast<QWidget*>(w.form().comboBox_system_buyType),
        static_cast<QWidget*>(w.form().label_22), static_cast<QWidget*>(w.form().comboBox_system_sellType),
        static_cast<QWidget*>(w.form().label_11), static_cast<QWidget*>(w.form().comboBox_system_hqLink2)})
    EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
  w.WriteAllParm();
  // The file is read into a fresh record, so a field that was never written cannot pass by still
  // being set in the trader's.
  QelmTrade::MyConfig back;
  ASSERT_TRUE(WRConfigFile().ReadConfigInitFile("wt_config.ini", folders->homeFile("wt"), &back));
  // Pointers to members let one loop compare the same field in both records; a new plain int32_t
  // field needs a line here and a value above.
  const int32_t QelmTrade::MyConfig::*fields[] = {
      &QelmTrade::MyConfig::isBuyInput,     &QelmTrade::MyConfig::isSellInput,
      &QelmTrade::MyConfig::isPreBuyType,   &QelmTrade::MyConfig::isPreSellType,
      &QelmTrade::MyConfig::isWtLinkHq,     &QelmTrade::MyConfig::isHqLinkWt,
      &QelmTrade::MyConfig::isFontType,     &QelmTrade::MyConfig::iBuyPriceType,
      &QelmTrade::MyConfig::iSellPriceType, &QelmTrade::MyConfig::iBuyQty,
      &QelmTrade::MyConfig::iSellQty,       &QelmTrade::MyConfig::iWtSucceedClearType,
      &QelmTrade::MyConfig::iWtLineEditFocusType, &QelmTrade::MyConfig::iOnclickPk,
      &QelmTrade::MyConfig::iWtPreConfirm,  &QelmTrade::MyConfig::iWtsucceedConfirm,
      &QelmTrade::MyConfig::isSkinType};
  for (auto f : fields) EXPECT_EQ(back.*f, before.*f);
  EXPECT_EQ(back.stock, "0");
  EXPECT_EQ(back.sBuy, "Ctrl+B") << "fields the window does not show are kept";
  // No interface language is stored, so the list stands at index 0, and that index goes into the
  // trade file.
  EXPECT_EQ(back.isLanguageType, 0);
}

TEST_F(DealSetupTest, CancelWritesNothingAndClosesTheHost) {
  QWidget host;
  // The host is the parent and deletes the widget, hence the plain new.
  auto* w = new CDealSetupWidget(&trade, &host);
  host.show();
  // Changes one value bound for each file, the trade configuration and the interface settings, so
  // the checks below show that neither is written.
  w->form().comboBox_trade_buyPrice->setCurrentIndex(3);
  w->form().spinBox_scale->setValue(150);
  w->form().pushButton_cancle->click();
  EXPECT_FALSE(host.isVisible());
  EXPECT_FALSE(configWritten());
  EXPECT_FALSE(QFile::exists(uiSettingsPath()));
  EXPECT_EQ(trade.saves, 0);
}

TEST_F(DealSetupTest, ConfirmClosesTheHostAfterSaving) {
  QWidget host;
  auto* w = new CDealSetupWidget(&trade, &host);
  host.show();
  w->form().pushButton_confirm->click();
  EXPECT_FALSE(host.isVisible());
  EXPECT_EQ(trade.saves, 1);
  // The interface settings are left alone when nothing in them changed, so no file appears and no
  // restart question is asked.
  EXPECT_FALSE(QFile::exists(uiSettingsPath())) << "the scale did not change";
}

// 确定 on a full disk: the dialog stays with what was typed, the user is
// told why, the file keeps its bytes and the trader its record.
TEST_F(DealSetupTest, ConfirmOnAFullDiskSaysSoAndKeepsTheDialog) {
  trade.GetConfig()->iWtPreConfirm = 1;
  // Puts a file holding the value 1 on the disk first; otherwise there would be no earlier content
  // to keep.
  trade.SetConfig();
  QWidget host;
  auto* w = new CDealSetupWidget(&trade, &host);
  host.show();
  w->form().checkBox_trade_wt->setChecked(false);
  // Has to come before the click, which does not return until the box is ended.
  answerMessageBox();
  EXPECT_TRUE(orvex::testing::refusedOnFullDisk(configPath(), [&] {
    w->form().pushButton_confirm->click();
    // Tells the helper whether the save went through: a closed host means it did.
    return !host.isVisible();
  }));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages.first().startsWith(QStringLiteral("提示|参数保存失败："))) << qPrintable(messages.first());
  EXPECT_TRUE(host.isVisible());
  EXPECT_FALSE(w->form().checkBox_trade_wt->isChecked()) << "what was typed stays";
  // The unticked box would have made this 0, so a failed save must not leave the new value in the
  // shared record.
  EXPECT_EQ(trade.GetConfig()->iWtPreConfirm, 1) << "the trader goes on with what the file holds";
  // With room again the same press saves and closes.
  w->form().pushButton_confirm->click();
  EXPECT_FALSE(host.isVisible());
  EXPECT_EQ(written("DealSetup/iWtPreConfirm").toInt(), 0);
}

TEST_F(DealSetupTest, LanguageListFollowsTheInterfaceSettings) {
  // Stored language, list index shown, language saved. An unknown one such as fr_FR falls back to
  // index 0 and is replaced by zh_CN; nullptr stands for no settings file.
  const struct {
    const char* stored;
    int shown;
    const char* saved;
  } cases[] = {{"en_US", 2, "en_US"}, {"zh_TW", 1, "zh_TW"}, {"fr_FR", 0, "zh_CN"}, {nullptr, 0, "zh_CN"}};
  for (const auto& c : cases) {
    QFile::remove(uiSettingsPath());
    QDir().mkpath(folders->homeFile("config"));
    // The temporary QSettings writes its file when it is destroyed at the end of this statement,
    // so the widget opened next finds the value.
    if (c.stored) QSettings(uiSettingsPath(), QSettings::IniFormat).setValue("UI/language", c.stored);
    CDealSetupWidget& w = open();
    EXPECT_EQ(w.form().comboBox_system_language->currentIndex(), c.shown);
    EXPECT_EQ(w.form().spinBox_scale->value(), 100) << "a missing scale opens at the minimum";
    EXPECT_FALSE(w.scaleChanged());
    // Gives the interface settings a change to save, which also brings up the restart question;
    // the No below has to be ready before WriteAllParm.
    w.form().spinBox_scale->setValue(125);
    responder.answer(QMessageBox::No);
    w.WriteAllParm();
    EXPECT_EQ(uiSetting("UI/language").toString(), c.saved);
    EXPECT_EQ(uiSetting("UI/scale").toInt(), 125);
    // The trade file holds the list index while the interface file holds the language name.
    EXPECT_EQ(written("SystemConfig/isLanguageType").toInt(), c.shown);
  }
}

TEST_F(DealSetupTest, TranslationsGiveEnglishAndTraditionalForms) {
  const struct {
    const char* lang;
    const char* group;
    const char* entry;
    const char* header;
    const char* random;  // no English form: stays as it is
  } cases[] = {{"en_US", "System Settings", "General", "Key Settings", "区间随机"},
               {"zh_TW", "系統設置", "基礎設置", "鍵位設定", "區間隨機"}};
  for (const auto& c : cases) {
    // Installed before open, because the widget takes its translated texts while it is built.
    QTranslator translator;
    ASSERT_TRUE(translator.load(QString(":/QM/%1/dealSetup.qm").arg(c.lang))) << c.lang;
    QCoreApplication::installTranslator(&translator);
    CDealSetupWidget& w = open();
    QString label;
    w.switchBar()->GetCurSel(label);
    EXPECT_EQ(label, c.group);
    EXPECT_EQ(w.form().widget_system->btnList().first(), c.entry);
    EXPECT_EQ(w.form().tableWidget_shortcut->horizontalHeaderItem(1)->text(), c.header);
    EXPECT_EQ(w.form().comboBox_trade_split->itemText(1), c.random);
    EXPECT_EQ(w.form().comboBox_system_language->itemText(1), "繁體") << "never translated";
    QCoreApplication::removeTranslator(&translator);
    widget.reset();
  }
}

// The plug-in installs its catalogue once per process, so this runs in a
// child process of its own (the same program, one test).
TEST(PluginLanguage, FirstWidgetFollowsTheInterfaceLanguage) {
  // The variable tells the two runs apart: without it the test prepares the settings and starts
  // itself again, with it the checks below run. Without this split the child would start further
  // children.
  if (qEnvironmentVariableIsEmpty("DEAL_SETUP_LANGUAGE_CHILD")) {
    orvex::testing::TempFolders folders;
    QDir().mkpath(folders.homeFile("config"));
    // Destroyed at the end of the statement, which puts the language on disk before the child
    // starts.
    QSettings(folders.homeFile("config/system_settings.ini"), QSettings::IniFormat)
        .setValue("UI/language", "en_US");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DEAL_SETUP_LANGUAGE_CHILD", "1");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=PluginLanguage.FirstWidgetFollowsTheInterfaceLanguage"});
    ASSERT_TRUE(child.waitForFinished(60000));
    // The test program exits with a nonzero code when a check fails in the child, and its output
    // is passed on to explain why.
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    return;
  }
  void* library = dlopen(ORVEX_BIN_DIR "/libdealSetup.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto create = reinterpret_cast<Create>(dlsym(library, "CreateModuleWidget"));
  ASSERT_NE(create, nullptr);
  // Declared before the widget so that it is destroyed after it; the widget works on this trader.
  orvex::testing::FakeTrade trade;
  std::unique_ptr<QWidget> made(create(&trade));
  auto* system = static_cast<CNavWidget*>(made->findChild<QWidget*>("widget_system"));
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->btnList(), QStringList({"General", "Linkage"}));
  EXPECT_EQ(made->findChild<QPushButton*>("pushButton_confirm")->text(), "OK");
}

}  // namespace
}  // namespace dealsetup_test
