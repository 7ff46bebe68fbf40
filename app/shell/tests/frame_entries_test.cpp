// Every entry a user can press in the shipped configuration leads
// somewhere: each item of the shipped menu, each function key and each
// keyboard command, pressed in a frame over its real view container and the
// shipped layout, opens a view, a dialog, the user pages, the formula
// manager or the trade side, or tells the user that it cannot.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QJsonObject>
#include <QMap>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTimer>

#include <functional>

#include "app/shell/about_dlg.h"
#include "app/shell/main_frame_client.h"
#include "app/shell/pop_msg_dlg.h"
#include "app/shell/tests/frame_fixture.h"
#include "app/views/layout_view.h"
#include "app/views/tests/view_fixture.h"
#include "app/views/view_container.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/widgets/complete_model.h"
#include "quote/panels/base/standin_panel.h"
#include "testing/log_capture.h"

using orvex::testing::LogCapture;

namespace {

// The trade module's opening: a trade window at once.
QWidget* openTradeWindow(QString, bool, int) { return new QWidget; }

QList<CPopMsgDlg*> toasts() {
  QList<CPopMsgDlg*> out;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* toast = qobject_cast<CPopMsgDlg*>(w)) out.append(toast);
  return out;
}

// What came to the front: a market view by type and title, the user
// pages, else the widget's class. A panel the library does not have yet is
// named.
QString describe(CMainFrame& frame, QWidget* front) {
  if (front == frame.views()->currentCustomView()) return QStringLiteral("user pages");
  auto* view = qobject_cast<CLayoutView*>(front);
  if (!view) return QString::fromLatin1(front->metaObject()->className());
  QString text = QStringLiteral("view %1 %2").arg(view->type()).arg(view->windowTitle());
  for (Orvex::COrvexWidget* host : view->findChildren<Orvex::COrvexWidget*>())
    if (qobject_cast<Orvex::CStandInPanel*>(host->panel()))
      text += QStringLiteral(" stand-in:%1").arg(host->panelType());
  return text;
}

class ShippedEntries : public frametest::FrameFixture {
 protected:
  void SetUp() override {
    for (const QString file : {"addr.xml", "layout.xml", "system.xml"}) {
      QFile::remove(folders.appFile("config/" + file));
      ASSERT_TRUE(QFile::copy(ORVEX_BIN_DIR "/config/" + file, folders.appFile("config/" + file)))
          << qPrintable(file);
    }
    FrameFixture::SetUp();
    setFrameViewsFactory({});
    setFrameContentFactory(&content);
    CMainFrame::m_pfn_WT_FUNC_OPEN = &openTradeWindow;
    quotes->add(0, "000001", "平安银行");
    context->visitStock(quotes->add(1, "600000", "浦发银行"));
  }
  void TearDown() override {
    CMainFrame::m_pfn_WT_FUNC_OPEN = nullptr;
    setFrameContentFactory(nullptr);
    FrameFixture::TearDown();
  }

  // Presses one entry in a frame emptied first and says what it led to:
  // "open: ..." (several things joined), "notice" or "nothing".
  QString outcomeOf(CMainFrame& frame, const std::function<void()>& entry) {
    frame.views()->closeAll();
    for (CPopMsgDlg* toast : toasts()) delete toast;
    for (QDialog* dialog : frame.findChildren<QDialog*>())
      if (dialog->isVisible()) dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frame.client()->tradepad->hide();
    frame.client()->sub_navigate->hide();
    // Toasts and dialogs took the activation: keys reach an active frame only.
    if (frame.isVisible()) QApplication::setActiveWindow(&frame);
    QWidget* before = frame.client()->centralWidget->currentWidget();
    const int trees = editor.trees;

    // A dialog run modally (the keyboard's dialogs) is noted and closed.
    QStringList opened;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
      if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        opened << QString::fromLatin1(modal->metaObject()->className());
        modal->reject();
      }
    });
    closer.start(20);
    entry();
    closer.stop();
    QCoreApplication::processEvents();

    QWidget* front = frame.client()->centralWidget->currentWidget();
    if (front && front != before) opened << describe(frame, front);
    for (QDialog* dialog : frame.findChildren<QDialog*>())
      if (dialog->isVisible() && !qobject_cast<CPopMsgDlg*>(dialog))
        opened << QString::fromLatin1(dialog->metaObject()->className());
    if (editor.trees > trees) opened << QStringLiteral("formula manager");
    if (!frame.client()->tradepad->isHidden()) opened << QStringLiteral("trade");
    // A view brought up may show its menu bar too; the bar alone counts
    // only for a menu item that has nothing else to open.
    if (opened.isEmpty() && !frame.client()->sub_navigate->isHidden())
      opened << QStringLiteral("second-level bar");
    if (!opened.isEmpty()) return "open: " + opened.join(", ");
    return toasts().isEmpty() ? QStringLiteral("nothing") : QStringLiteral("notice");
  }

  // Every node of the shipped menu but the root and separators, pre-order,
  // by its path of titles.
  static void menuNodes(Orvex::MenuItemConfig* node, const QString& path,
                        QList<QPair<QString, Orvex::MenuItemConfig*>>& out) {
    for (Orvex::MenuItemConfig* child : node->children) {
      if (child->separator) continue;
      const QString name = path + "/" + QString::fromUtf8(child->title);
      out.append({name, child});
      menuNodes(child, name, out);
    }
  }

  // Every entry's outcome by "menu <path>", "key <name>" or "wizard <cmd>".
  QMap<QString, QString> walk(CMainFrame& frame) {
    QMap<QString, QString> outcomes;
    QList<QPair<QString, Orvex::MenuItemConfig*>> nodes;
    menuNodes(g_config->getMenuConfig(), QString(), nodes);
    for (const auto& [name, node] : nodes)
      outcomes.insert("menu " + name, outcomeOf(frame, [&, node = node] { frame.doClickMenuItem(node); }));

    const struct {
      const char* name;
      int key;
      Qt::KeyboardModifiers modifiers;
    } keys[] = {{"F1", Qt::Key_F1, {}},  {"F2", Qt::Key_F2, {}},   {"F3", Qt::Key_F3, {}},
                {"F4", Qt::Key_F4, {}},  {"F6", Qt::Key_F6, {}},   {"F10", Qt::Key_F10, {}},
                {"F12", Qt::Key_F12, {}}, {"Ctrl+F", Qt::Key_F, Qt::ControlModifier}};
    for (const auto& k : keys)
      outcomes.insert(QStringLiteral("key ") + k.name,
                      outcomeOf(frame, [&] { press(frame, k.key, k.modifiers); }));

    auto* container = frame.findChild<CViewContainer*>();
    for (const Orvex::CmdTable& row : context->CommandTable()) {
      const QString cmd = QString::fromLatin1(row.cmd);
      // The row the wizard offers for the typed command, as it offers it.
      QStandardItemModel model;
      Orvex::BuildCompleteModel(*context, cmd, &model);
      QJsonObject offered;
      for (int r = 0; r < model.rowCount() && offered.isEmpty(); ++r) {
        const QJsonObject data = model.item(r)->data(Orvex::kCompleteDataRole).toJsonObject();
        if (data.value("content_type").toInt() == 1 && data.value("cmd").toString() == cmd)
          offered = data;
      }
      outcomes.insert("wizard " + cmd, offered.isEmpty()
                                           ? QStringLiteral("not offered")
                                           : outcomeOf(frame, [&] {
                                               container->doKeyguyCommand(nullptr, offered);
                                             }));
    }
    return outcomes;
  }

  orvex::views::tests::FakeContent content;
};

}  // namespace

TEST_F(ShippedEntries, EveryEntryOpensSomethingOrSaysWhyNot) {
  LogCapture log;
  CMainFrame frame(*facade, nullptr);
  activate(frame);
  ASSERT_NE(frame.findChild<CViewContainer*>(), nullptr);
  const QMap<QString, QString> outcomes = walk(frame);
  ASSERT_GT(outcomes.size(), 145 + 8);

  QStringList silent, standIns, notices;
  for (auto it = outcomes.begin(); it != outcomes.end(); ++it) {
    if (it.value() == "nothing") silent << it.key();
    if (it.value().contains("stand-in")) standIns << it.key() + ": " + it.value();
    if (it.value() == "notice") notices << it.key();
  }
  EXPECT_TRUE(silent.isEmpty()) << "open nothing and say nothing: " << qPrintable(silent.join("; "));
  EXPECT_TRUE(standIns.isEmpty()) << qPrintable(standIns.join("; "));
  // Only what the shipped installation has no page for says so: the
  // company-information page has no configured address.
  EXPECT_EQ(notices.join(", ").toStdString(), "key F10, wizard 10");
  EXPECT_TRUE(log.contains(QtWarningMsg, QString::fromUtf8("entry opens nothing: F10, no address configured")));
  // The after-hours download and the stage statistics are the quote
  // library's dialogs, made by class.
  EXPECT_EQ(outcomes.value("wizard .933").toStdString(), "open: Orvex::CDownloadDlg");
  EXPECT_FALSE(log.contains(QString::fromUtf8("entry opens nothing: 盘后数据下载")));
  EXPECT_EQ(outcomes.value("wizard .935").toStdString(), "open: Orvex::CCalHisHqDlg");
  EXPECT_FALSE(log.contains(QString::fromUtf8("entry opens nothing: 阶段统计")));
}

// The entries that opened nothing or the wrong view before: each opens the
// view its name says (the title of a one-stock view goes on with the stock).
TEST_F(ShippedEntries, MendedEntriesOpenWhatTheirNamesSay) {
  CMainFrame frame(*facade, nullptr);
  activate(frame);
  const QMap<QString, QString> outcomes = walk(frame);
  const struct {
    const char* entry;
    const char* outcome;
  } cases[] = {
      {"key F6", "open: view 16 自选股"},
      {"wizard 00", "open: view 18 多股同列"},
      {"wizard .004", "open: view 5 多周期同屏-"},
      {"wizard .001", "open: view 3 市场全景"},
      {"wizard .6", "open: view 28 资金地图"},
      {"wizard .003", "open: view 30 板块资金"},
      {"wizard .4", "open: view 9 板块分析"},
      {"wizard .400", "open: view 9 板块分析"},
      {"wizard .005", "open: view 9 板块分析"},
      {"wizard .900", "open: formula manager"},
      {"key Ctrl+F", "open: formula manager"},
      {"key F12", "open: trade"},
      {"menu /帮助/关于", "open: CAboutDlg"},
      {"menu /帮助", "open: second-level bar"},
      {"menu /策略/策略中心", "open: view 40 策略中心"},
      {"menu /策略/策略股票池", "open: view 41 策略股票池"},
      {"menu /策略/条件选股", "open: Orvex::CMySelGpDlg"},
      {"menu /策略/一键选股", "open: view 42 一键选股"},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(outcomes.value(QString::fromUtf8(c.entry)).startsWith(QString::fromUtf8(c.outcome)))
        << c.entry << ": " << qPrintable(outcomes.value(QString::fromUtf8(c.entry)));
  EXPECT_FALSE(outcomes.value(QString::fromUtf8("menu /策略/一键选股")).contains("stand-in"))
      << qPrintable(outcomes.value(QString::fromUtf8("menu /策略/一键选股")));
}

// Commands other menus may carry: the user pages and the trade side.
TEST_F(ShippedEntries, UserPagesAndTradeCommandsOpenTheirSide) {
  CMainFrame frame(*facade, nullptr);
  EXPECT_EQ(outcomeOf(frame, [&] { frame.executeCommand("custom", "我的页面"); }).toStdString(),
            "open: user pages");
  EXPECT_EQ(outcomeOf(frame, [&] { frame.executeCommand("trade", "交易"); }).toStdString(),
            "open: trade");
  EXPECT_EQ(outcomeOf(frame, [&] { frame.executeCommand("about", "关于"); }).toStdString(),
            "open: CAboutDlg");
  // A view the layout does not define, a dialog it does not have.
  LogCapture log;
  EXPECT_EQ(outcomeOf(frame, [&] { frame.executeCommand("cmd:77", "未定义"); }), "notice");
  EXPECT_TRUE(log.contains(QtWarningMsg, QString::fromUtf8("entry opens nothing: 未定义")));
  EXPECT_EQ(outcomeOf(frame, [&] { frame.executeCommand("cmd:0,4242", "无此对话框"); }), "notice");
  EXPECT_TRUE(log.contains(QtWarningMsg, QString::fromUtf8("entry opens nothing: 无此对话框")));
}
