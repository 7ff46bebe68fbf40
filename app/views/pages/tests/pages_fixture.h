#pragma once
// User pages over a quote-analysis context with a small code list: real
// panel hosts (stand-in panels), the program's configuration object over
// the context's store (system folder: the temporary application folder's
// "config"; user folder created), and helpers for synthesized mouse
// events and trade pages from a stand-in trade module entry.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QTest>

#include "app/shell/main_frame.h"
#include "app/shell/shell_settings.h"
#include "app/views/pages/layout_edit_widget.h"
#include "app/views/pages/page_files.h"
#include "app/views/pages/panel_editor.h"
#include "app/views/pages/template_manager.h"
#include "common/controls/zo_trade_page.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/system_config.h"
#include "quote/panels/base/standin_panel.h"
#include "quote/services/context/tests/context_fixture.h"

namespace pagestest {

// A trade page as the trade module makes it: its parameters come back as
// its element info; it counts its group-topic changes.
class TestTradePage : public CZoTradePage {
 public:
  explicit TestTradePage(const QString& params) : CZoTradePage(nullptr, params) {}
  QString GetElementInfo() override { return info; }
  QString info = QStringLiteral("{\"custid\":\"8001\"}");
};

// WT_FUNC_MODULE of the stand-in trade module: a page for type "buy" and
// "panel_buy", none for anything else.
inline QWidget* makeTradePage(QString module, QString type, QString params) {
  if (module != QLatin1String("credit") || !type.contains(QLatin1String("buy")))
    return nullptr;
  auto* page = new TestTradePage(params);
  page->setObjectName(type);
  return page;
}

// The page editor's surroundings over an initialised context: the
// program's configuration object over the context's store with its user
// folder, the panels drawn through the context, the stand-in trade module,
// trade unlocked, scheme saves at once. Returns false when the user folder
// cannot be made.
inline bool setUpPageEditor(Orvex::COrvexGlobal& context) {
  resetShellSettings();
  shellSettings().schemeSaveDelayMs = 0;  // a pending save ends with the test
  Orvex::CSystemConfig::bindStore(&context.config());
  g_config = new Orvex::CSystemConfig;
  orvex::pages::setPanelContext(&context);
  CMainFrame::m_pfn_WT_FUNC_MODULE = &makeTradePage;
  CMainFrame::m_bTradeLocked = false;
  return QDir().mkpath(g_config->userConfigPath().absolutePath());
}

inline void tearDownPageEditor() {
  // No frames: a save that comes due records nothing and frees its timer.
  QTest::qWait(5);
  CMainFrame::SetCurrentSchemeSaved(false);
  CTemplateManager::destroy();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  CMainFrame::m_pfn_WT_FUNC_MODULE = nullptr;
  CMainFrame::m_bTradeLocked = false;
  orvex::pages::setPanelContext(nullptr);
  delete g_config;
  g_config = nullptr;
  Orvex::CSystemConfig::bindStore(nullptr);
  resetShellSettings();
}

class PagesFixture : public contexttest::ContextFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QFile::link(ORVEX_BIN_DIR "/skin", folders.appFile("skin")));
    QDir().mkpath(folders.appFile("config"));
    makeContext();
    ASSERT_TRUE(context->Initialize(nullptr)) << qPrintable(context->errorMsg());
    quotes->setInitialized(true);
    ASSERT_TRUE(setUpPageEditor(*context));
  }
  void TearDown() override { tearDownPageEditor(); }

  QDir userDir() const { return g_config->userConfigPath(); }
  QString userFile(const QString& name) const { return userDir().absoluteFilePath(name); }
  void writeConfig(const QString& name, const QByteArray& text) {
    writeApp(QStringLiteral("config/") + name, text);
  }
  static QByteArray json(const QJsonArray& a) { return QJsonDocument(a).toJson(); }
  static QJsonArray readArray(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).array() : QJsonArray();
  }

  // A quote panel item of `type` at (x, y) sized w x h.
  static QJsonObject quoteItem(int type, int x, int y, int w, int h, const QString& group = {}) {
    QJsonObject item{{"PanelType", "Quote"}, {"type", type}, {"x", x}, {"y", y},
                     {"w", w},               {"h", h},       {"policy", "Expanding"}};
    if (!group.isEmpty())
      item.insert("group", group);
    return item;
  }

  // A mouse event at `point` of `widget`'s coordinates (only its screen
  // position counts for the page editor).
  static QMouseEvent mouse(QEvent::Type type, QWidget* widget, QPoint point,
                           Qt::MouseButtons buttons = Qt::LeftButton) {
    const QPointF global = widget->mapToGlobal(point);
    const Qt::MouseButton button =
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    return QMouseEvent(type, QPointF(point), global, global, button, buttons, Qt::NoModifier);
  }

  static Orvex::CStandInPanel* standIn(CPanelEditor* frame) { return standInOf(frame); }

 public:
  static Orvex::CStandInPanel* standInOf(CPanelEditor* frame) {
    return qobject_cast<Orvex::CStandInPanel*>(panelOf(frame));
  }
  // The quote panel in a frame, a stand-in or a kind whose class has landed.
  static Orvex::CBasePanel* panelOf(CPanelEditor* frame) {
    auto* host = qobject_cast<Orvex::COrvexWidget*>(frame->panelWidget());
    return host ? host->panel() : nullptr;
  }
  // The class a frame's panel is or stands for, without its namespace.
  static QString panelClassOf(CPanelEditor* frame) {
    if (Orvex::CStandInPanel* standIn = standInOf(frame))
      return standIn->standsFor();
    Orvex::CBasePanel* panel = panelOf(frame);
    return panel ? QString::fromLatin1(panel->metaObject()->className()).section("::", -1)
                 : QString("<no panel>");
  }
};

}  // namespace pagestest
