#pragma once
// The web view that windows of the program show: CWebEngineWidget (one page
// with its script bridge), its page CWebEnginePage (navigation rules, new
// windows, script dialogs), the pop-up window CWebEngineDialog and
// PopupWebUrl, which opens one.
//
// Navigation rules: "http://<dialog host>/dlg<url>?..." opens <url> in a
// pop-up dialog (the query keys "qvrmyietitle", "qvrmyiewidth" and
// "qvrmyieheight" give its title and size, 800 x 600 by default, and do
// not reach the target); "http://<window host>/ZBCOMM_..." closes,
// maximises, minimises, moves or sizes the window; both are refused as
// navigations. Any other URL loads when the engine handles its scheme.
// The bridge is switched on for a main-frame navigation to an allow-listed
// origin and off for any other, and again from the page shown when a load
// ends (a navigation that never commits leaves the page it started from).
// Until then the page still shown may see the transport, but every bridge
// method checks the shown page's origin. Sub-frames get no transport from
// the engine. GUI thread only.

#include <QDialog>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "app/views/view_container.h"
#include "app/web/darwin_web.h"
#include "bus/endpoint.h"
#include "quote/comm/stock_code.h"
#include "quote/facade/address_records.h"

class CCaptionBar;
class CViewContainer;
class CWebEngineExternal;
class CWebEngineWidget;
class QWebChannel;
namespace Orvex {
class CKeyGuyDialog;
class COrvexGlobal;
}

class CWebEnginePage : public CDarwinWebEnginePageBase {
  Q_OBJECT
 public:
  explicit CWebEnginePage(CWebEngineWidget* widget);
  ~CWebEnginePage() override;

  CWebEngineWidget* widget() const { return widget_; }
  CWebEngineExternal* external() const { return external_; }
  LocalCommunication::EndPoint& endpoint() { return endpoint_; }
  const Orvex::WebFuncInfo& funcInfo() const { return funcInfo_; }
  // The page's current URL (empty before the first load).
  QUrl url() const;

  void setWebFunction(const QString& title);
  void navigate();

  void javaScriptAlert(const QUrl& url, const QString& msg) override;
  bool javaScriptConfirm(const QUrl& url, const QString& msg) override;
  bool javaScriptPrompt(const QUrl& url, const QString& msg, const QString& defaultValue,
                        QString* result) override;
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  CDarwinWebEnginePageBase* createWindow(WebWindowType type) override;

 private:
  void onRenderProcessTerminated();
  bool dialogCommand(const QString& rest, const QUrl& url);
  void windowCommand(const QString& rest);

  CWebEngineWidget* widget_;
  CWebEngineExternal* external_;
  LocalCommunication::EndPoint endpoint_;
  Orvex::WebFuncInfo funcInfo_;
};

class CWebEngineWidget : public QWidget {
  Q_OBJECT
 public:
  CWebEngineWidget(QWidget* parent, CViewContainer* container, bool inDialog);
  ~CWebEngineWidget() override;

  bool loadConfigure(const QJsonObject& configuration);
  void load(const QUrl& url);
  void reload();
  void setCurrentStock(const Orvex::tagCodeWithMultiNames& stock);
  bool preEvent(QEvent* event);
  CWebEngineWidget* createWindow(CDarwinWebEnginePageBase::WebWindowType type);
  CDarwinWebEnginePageBase* page() const { return page_; }
  CWebEnginePage* webPage() const { return page_; }

  CViewContainer* container() const { return container_; }
  void setContainer(CViewContainer* container) { container_ = container; }
  bool inDialog() const { return inDialog_; }
  bool keyguyEnabled() const { return keyguyEnabled_; }
  void setKeyguyEnabled(bool enabled) { keyguyEnabled_ = enabled; }
  // The quote-analysis context of the container, else the process's.
  Orvex::COrvexGlobal& context() const;

  void keyguyFinished(QJsonObject result);

  // The bridge script; empty until it has been read.
  static QString init_script_;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  Orvex::CKeyGuyDialog* keyguy();

  QPointer<CViewContainer> container_;
  bool inDialog_;
  bool keyguyEnabled_ = true;
  QWidget* parent_;
  CWebEnginePage* page_ = nullptr;
  QWebChannel* channel_ = nullptr;
  Orvex::CKeyGuyDialog* keyguy_ = nullptr;
};

class CWebEngineDialog : public QDialog {
  Q_OBJECT
 public:
  CWebEngineDialog(QWidget* parent, CViewContainer* container);
  void load(const QUrl& url);
  CWebEngineWidget* web() const { return web_; }

 private:
  CCaptionBar* caption_;
  CWebEngineWidget* web_;
};

// A pop-up web dialog of that size and title showing url; it deletes itself
// when closed.
CWebEngineDialog* PopupWebUrl(QWidget* parent, CViewContainer* container, const QUrl& url,
                              const QString& title, int width, int height);
