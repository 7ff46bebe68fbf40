// The credit pages in the standalone trade window, made as the program
// makes them: the shipped trade pad, the page plug-in of the application
// folder, the window floated out of its dock as the side menu floats it
// (1000x420). The transfer page's result caption, whatever it says and in
// both shipped skins, is painted beside its result tabs, never over one.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

#include "common/controls/common_dlg.h"
#include "common/controls/switch_ex.h"
#include "common/controls/zo_trade_page.h"
#include "common/dialogs/trade_config.h"
#include "skin/skin.h"
#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "testing/wait.h"
#include "trade/credit/funds/tests/bank_transfer_fixture.h"
#include "trade/shell/trade_main_wnd.h"
#include "trade/shell/trade_tab.h"
#include "trade/shell/vantro.h"

namespace {

using orvex::testing::ScriptedTrade;
using orvex::testing::waitUntil;
using transfertest::bankRow;
using transfertest::fundRow;

const QString kCust = QStringLiteral("c1");
const QString kFund = QStringLiteral("880001");
const QString kLongRefusal =
    QStringLiteral("系统正在进行日终清算，资金查询暂停服务，请于清算完成后再试，或联系您的开户营业部咨询详情");

QRect inWindow(const QWidget* widget, const QRect& rect) {
  return QRect(widget->mapTo(widget->window(), rect.topLeft()), rect.size());
}

// What of `widget`'s rectangle `rect` shows: clipped by every parent.
QRect shownPart(const QWidget* widget, QRect rect) {
  rect &= widget->rect();
  for (const QWidget* w = widget; w->parentWidget() && !w->isWindow(); w = w->parentWidget())
    rect &= QRect(w->mapFrom(w->parentWidget(), QPoint()), w->parentWidget()->size());
  return inWindow(widget, rect);
}

struct Painted {
  QString name;
  QRect rect;   // what shows, in the window
  QRect whole;  // the whole of it
};

// The tabs a bar paints (and its more button), as much of each as shows.
QList<Painted> tabsPainted(CSwitchEx* bar) {
  QList<Painted> tabs;
  const QVector<SwitchItem*> items = bar->GetItemsLeft();
  for (int i = bar->firstVisible(); i < bar->firstVisible() + bar->visibleCount() && i < items.size(); ++i)
    tabs.append({items.at(i)->label, shownPart(bar, items.at(i)->rect.toAlignedRect()),
                 inWindow(bar, items.at(i)->rect.toAlignedRect())});
  if (bar->moreVisible())
    tabs.append({QStringLiteral("more"), shownPart(bar, bar->moreRect().toAlignedRect()),
                 inWindow(bar, bar->moreRect().toAlignedRect())});
  return tabs;
}

// Where a label paints its text, as much as shows.
QRect textPainted(const QLabel* label) {
  const int m = label->margin();
  const QRect room = label->contentsRect().adjusted(m, m, -m, -m);
  const QRect text =
      label->style()->itemTextRect(label->fontMetrics(), room, int(label->alignment()), true, label->text());
  return shownPart(label, text & room);
}

QString describe(const QRect& r) {
  return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// One skin per test: a trader of its own with its answers.
class FloatedPage : public ::testing::TestWithParam<const char*> {
 protected:
  FloatedPage() {
    trade.login(kCust, kFund, QStringLiteral("880000"));
    trade.GetConfig()->isLockTime = 0;
    CVantro::Instance()->setTrader(&trade);
  }
  ~FloatedPage() override {
    delete window.data();
    dock.reset();
    QCoreApplication::processEvents();
    CVantro::Instance()->setTrader(nullptr);
  }

  // The trade window docked in a frame, its credit tab open.
  void dockWindow() {
    dock = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(dock.get());
    layout->setContentsMargins(0, 0, 0, 0);
    window = new CTradeMainWnd(QStringLiteral("S1"), 0, nullptr);
    layout->addWidget(window);
    dock->resize(1280, 460);
    dock->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dock.get()));
    tab = window->getTradeTab(kCust);
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->openFuncTab(QStringLiteral("1"))) << "the credit tab opens";
  }
  // The tree's item of `title` pressed: its page, made by the plug-in.
  CZoTradePage* openItem(const QString& title) {
    QTreeWidget* tree = tab->funcTrees().value(QStringLiteral("1"));
    if (!tree) return nullptr;
    const QList<QTreeWidgetItem*> found = tree->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.size() != 1) return nullptr;
    tab->onClickMenuItem(found.first());
    return tab->pageOf(found.first());
  }
  bool floatOut() {
    if (!window->dockOrFloat() || !window->frameDialog()) return false;
    return QTest::qWaitForWindowExposed(window->frameDialog());
  }

  ScriptedTrade trade;
  orvex::testing::DialogResponder responder;
  std::unique_ptr<QWidget> dock;
  QPointer<CTradeMainWnd> window;
  CTradeTab* tab = nullptr;
};

// The caption shows `text`, whole or ending in "…" where its room ends.
bool captionShows(const QLabel* caption, const QString& text) {
  const QString shown = caption->text();
  if (shown == text) return true;
  return shown.endsWith(QStringLiteral("…")) && text.startsWith(shown.chopped(1));
}

TEST_P(FloatedPage, TheTransferCaptionNeverLiesOverItsTabs) {
  ASSERT_TRUE(OrvexSkin::CSkin::Instance()->Load(ORVEX_BIN_DIR "/skin"));
  ASSERT_TRUE(OrvexSkin::CSkin::Instance()->ChangeSkin(GetParam()));
  {
    trade.answer("420530", ScriptedTrade::rows({fundRow(kFund, "0", "0"), fundRow(kFund, "1", "1", "中国银行", "3005")}));
    trade.answer("410601", ScriptedTrade::rows({bankRow(kFund, "工商银行", "3004", "0", "0", "0"),
                                                bankRow(kFund, "中国银行", "3005", "1")}));
    ASSERT_NO_FATAL_FAILURE(dockWindow());
    const int before = trade.answered();
    CZoTradePage* page = openItem(QStringLiteral("银证转账"));
    ASSERT_NE(page, nullptr) << "the plug-in made the page";
    ASSERT_TRUE(trade.waitForAnswers(before + 2));
    auto* tabs = page->findChild<CSwitchEx*>(QStringLiteral("switchex2"));
    auto* caption = page->findChild<QLabel*>(QStringLiteral("label_result"));
    ASSERT_TRUE(tabs && caption);
    ASSERT_TRUE(floatOut());
    ASSERT_EQ(window->frameDialog()->size(), QSize(1000, 420));

    // Each state the caption takes, reached as a user reaches it.
    const auto clickTab = [&](int index) {
      const QVector<SwitchItem*> items = tabs->GetItemsLeft();
      QTest::mouseClick(tabs, Qt::LeftButton, {}, items.at(index)->rect.center().toPoint());
    };
    const struct {
      const char* step;
      QString shown;
      std::function<void()> act;
    } states[] = {
        {"the funds listed", QStringLiteral("查询结果：共「2」 笔记录。"), [] {}},
        {"today's transfers asked", QStringLiteral("数据加载中..."),
         [&] {
           trade.answer("410608", ScriptedTrade::timeout());
           trade.setDelivery("410608", ScriptedTrade::Delivery::Held);
           clickTab(1);
         }},
        {"today's transfers timed out", QStringLiteral("请求超时..."), [&] { trade.releaseHeld(); }},
        {"a refresh refused", QStringLiteral("请求失败!"),
         [&] {
           trade.refuseNext();
           window->refreshCurrentWidget();
         }},
        {"the funds refused at length", kLongRefusal,
         [&] {
           trade.setDelivery("410608", ScriptedTrade::Delivery::Worker);
           trade.answer("420530", ScriptedTrade::error(-1, kLongRefusal));
           clickTab(0);
           window->refreshCurrentWidget();
         }},
    };
    QDir().mkpath(SCREENSHOT_DIR);
    int shot = 0;
    for (const auto& state : states) {
      SCOPED_TRACE(state.step);
      state.act();
      ASSERT_TRUE(waitUntil([&] { return captionShows(caption, state.shown); }))
          << "the caption reads " << qPrintable(caption->text());
      orvex::testing::settle(30);
      window->frameDialog()->grab().save(
          QStringLiteral(SCREENSHOT_DIR "/floated_bank_transfer_%1_%2.png").arg(GetParam()).arg(++shot));
      const QRect text = textPainted(caption);
      EXPECT_FALSE(text.isEmpty()) << "the caption shows";
      const QList<Painted> painted = tabsPainted(tabs);
      EXPECT_EQ(painted.size(), 3) << "the three tabs show, with no more button";
      for (const Painted& t : painted) {
        EXPECT_EQ(t.rect, t.whole) << "the tab " << qPrintable(t.name) << " shows whole";
        EXPECT_FALSE(t.rect.intersects(text)) << "the caption " << qPrintable(describe(text)) << " lies over the tab "
                                              << qPrintable(t.name) << " " << qPrintable(describe(t.rect));
        EXPECT_FALSE(t.rect.intersects(inWindow(caption, caption->rect())))
            << "the caption's label lies over the tab " << qPrintable(t.name);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Skins, FloatedPage, ::testing::Values("dark", "light"));

}  // namespace
