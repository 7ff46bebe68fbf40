#include "app/web/web_engine_widget.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWebChannel>

#include "app/shell/main_frame.h"
#include "app/shell/platform_helpers.h"
#include "app/views/view_container.h"
#include "app/web/url_scheme_handler.h"
#include "app/web/web_engine_external.h"
#include "app/web/web_settings.h"
#include "common/controls/caption_bar.h"
#include "common/dialogs/message_box.h"
#include "quote/facade/system_config.h"
#include "quote/facade/widgets/main_helpers.h"
#include "quote/services/input_name.h"
#include "quote/services/keyguy/key_guy_dialog.h"
#include "quote/services/context/orvex_context.h"

namespace {

bool startsWithCi(const QString& text, const QString& prefix) {
  return text.startsWith(prefix, Qt::CaseInsensitive);
}

// The bridge script and the URL schemes go into the shared profile once.
void installBridgeOnce() {
  static bool installed = false;
  if (installed)
    return;
  QFile init(QStringLiteral(":/init_web"));
  if (!init.open(QIODevice::ReadOnly))
    return;
  installed = true;
  // Qt's own web channel client, then the script that publishes WexaExternal.
  QFile client(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  QByteArray text;
  if (client.open(QIODevice::ReadOnly))
    text = client.readAll() + '\n';
  text += init.readAll();
  const int nul = text.indexOf('\0');
  CWebEngineWidget::init_script_ = QString::fromUtf8(nul < 0 ? text : text.left(nul));
  CDarwinWebEnginePageBase::addJavaScript(CWebEngineWidget::init_script_, true);
  for (const char* scheme : kWebSchemes) {
    CDarwinWebEnginePageBase::installUrlSchemeHandler(QString::fromLatin1(scheme),
                                                      new CWebEngineUrlSchemeHandler);
  }
}

}  // namespace

QString CWebEngineWidget::init_script_;

// ---- CWebEnginePage

CWebEnginePage::CWebEnginePage(CWebEngineWidget* widget)
    : CDarwinWebEnginePageBase(nullptr), widget_(widget) {
  external_ = new CWebEngineExternal(this);
  endpoint_.connect(QCoreApplication::applicationDirPath());
  web()->createWebView(QRect(0, 0, widget->width(), widget->height()));
  web()->setParentView(widget);
  connect(this, &CDarwinWebEnginePageBase::renderProcessTerminated, this,
          &CWebEnginePage::onRenderProcessTerminated);
  // A navigation that never commits (stopped, failed, refused) leaves the
  // page it started from: the bridge follows that page again.
  connect(this, &CDarwinWebEnginePageBase::loadFinished, this,
          [this] { setBridgeEnabled(isBridgeOrigin(url())); });
}

CWebEnginePage::~CWebEnginePage() {
  endpoint_.disconnect();
  delete external_;
  external_ = nullptr;
}

QUrl CWebEnginePage::url() const { return web()->url(); }

void CWebEnginePage::setWebFunction(const QString& title) {
  if (!g_config)
    return;
  const Orvex::WebFuncInfo info = g_config->getWebFunction(title);
  if (info.url.isEmpty())
    return;
  funcInfo_ = info;
  navigate();
}

void CWebEnginePage::navigate() {
  QUrl url;
  if (!funcInfo_.url.isEmpty())
    Orvex::ParseWebUrl(widget_->context(), funcInfo_, url);
  widget_->load(url);
}

void CWebEnginePage::javaScriptAlert(const QUrl&, const QString& msg) {
  CMessageBox::message(widget_, QMessageBox::NoIcon, msg, QMessageBox::Ok);
}

bool CWebEnginePage::javaScriptConfirm(const QUrl&, const QString& msg) {
  return CMessageBox::message(widget_, QMessageBox::NoIcon, msg,
                              QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

bool CWebEnginePage::javaScriptPrompt(const QUrl& url, const QString& msg,
                                      const QString& defaultValue, QString* result) {
  Orvex::CInputName dialog(widget_);
  dialog.InitDlg(url.toDisplayString(), msg, defaultValue);
  if (dialog.exec() != 1)
    return false;
  *result = dialog.inputText();
  return true;
}

bool CWebEnginePage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
  // Queries may carry the user's name: they stay out of the log.
  qDebug() << this << " start to navigate new url:" << url.toString(QUrl::RemoveQuery);
  const QString text = url.toString(QUrl::RemoveQuery);
  const WebSettings& s = webSettings();
  const QString dialogPrefix = QStringLiteral("http://") + s.dialogHost + QLatin1Char('/');
  const QString windowPrefix = QStringLiteral("http://") + s.windowHost + QLatin1Char('/');
  if (startsWithCi(text, dialogPrefix))
    return dialogCommand(text.mid(dialogPrefix.size()), url);
  if (startsWithCi(text, windowPrefix)) {
    windowCommand(text.mid(windowPrefix.size()));
    return false;
  }
  if (!CDarwinWeb::canNavigate(url))
    return false;
  if (isMainFrame)
    setBridgeEnabled(isBridgeOrigin(url));
  return true;
}

bool CWebEnginePage::dialogCommand(const QString& rest, const QUrl& url) {
  if (!startsWithCi(rest, QStringLiteral("dlg")))
    return false;
  QUrlQuery query(url);
  const QString title = query.queryItemValue(QStringLiteral("qvrmyietitle"), QUrl::FullyDecoded);
  QString width = query.queryItemValue(QStringLiteral("qvrmyiewidth"));
  QString height = query.queryItemValue(QStringLiteral("qvrmyieheight"));
  for (const char* key : {"qvrmyietitle", "qvrmyiewidth", "qvrmyieheight"})
    query.removeAllQueryItems(QString::fromLatin1(key));
  if (width.isEmpty())
    width = QStringLiteral("800");
  if (height.isEmpty())
    height = QStringLiteral("600");
  QUrl target(rest.mid(3));
  target.setQuery(query);
  qDebug() << this << " popup web dlg:" << target.toString(QUrl::RemoveQuery) << ",w=" << width
           << ",h=" << height << ",title=" << title;
  PopupWebUrl(widget_, widget_->container(), target, title, width.toInt(), height.toInt());
  return false;
}

void CWebEnginePage::windowCommand(const QString& rest) {
  QWidget* window = widget_->window();
  const bool inDialog = widget_->inDialog();
  auto pair = [](const QString& text) {
    return text.split(QLatin1Char('x'), Qt::SkipEmptyParts, Qt::CaseInsensitive);
  };
  if (startsWithCi(rest, QStringLiteral("ZBCOMM_CLOSE"))) {
    if (inDialog) {
      window->close();
    } else if (CViewContainer* c = widget_->container()) {
      c->closeIt(widget_);
      widget_->close();
      widget_->deleteLater();
    }
  } else if (startsWithCi(rest, QStringLiteral("ZBCOMM_MAX"))) {
    if (inDialog)
      window->showMaximized();
  } else if (startsWithCi(rest, QStringLiteral("ZBCOMM_MIN"))) {
    if (inDialog)
      window->showMinimized();
  } else if (startsWithCi(rest, QStringLiteral("ZBCOMM_POS"))) {
    const QString arg = rest.mid(10);
    if (!arg.startsWith(QLatin1String("/LEFT=")) || !inDialog)
      return;
    const QStringList parts = pair(arg.mid(6));
    if (parts.size() == 2)
      window->move(parts[0].toInt(), parts[1].toInt());
  } else if (startsWithCi(rest, QStringLiteral("ZBCOMM_SIZE"))) {
    const QString arg = rest.mid(11);
    if (!arg.startsWith(QLatin1String("|CWIDTH=")) || !inDialog)
      return;
    const QStringList parts = pair(arg.mid(8));
    if (parts.size() == 2 && parts[0].toInt() >= 1 && parts[1].toInt() >= 1)
      window->resize(parts[0].toInt(), parts[1].toInt());
  }
}

CDarwinWebEnginePageBase* CWebEnginePage::createWindow(WebWindowType type) {
  CWebEngineWidget* other = widget_->createWindow(type);
  if (!other || other == widget_)
    return nullptr;
  return other->page();
}

void CWebEnginePage::onRenderProcessTerminated() {
  qDebug("onRenderProcessTerminated()");
  widget_->reload();
}

// ---- CWebEngineWidget

CWebEngineWidget::CWebEngineWidget(QWidget* parent, CViewContainer* container, bool inDialog)
    : QWidget(parent), container_(container), inDialog_(inDialog), parent_(parent) {
  installBridgeOnce();
  page_ = new CWebEnginePage(this);
  channel_ = new QWebChannel;
  page_->setWebChannel(channel_);
  channel_->registerObject(QStringLiteral("external"), page_->external());
  if (parent)
    resize(parent->size());
}

CWebEngineWidget::~CWebEngineWidget() {
  delete keyguy_;
  keyguy_ = nullptr;
  // The engine page lets go of the channel before the channel goes.
  delete page_;
  page_ = nullptr;
  delete channel_;
  channel_ = nullptr;
  if (container_)
    container_->closeIt(this);
}

Orvex::COrvexGlobal& CWebEngineWidget::context() const {
  return container_ ? container_->context() : Orvex::COrvexGlobal::Instance();
}

bool CWebEngineWidget::loadConfigure(const QJsonObject& configuration) {
  if (configuration.contains(QLatin1String("web"))) {
    page_->setWebFunction(configuration.value(QLatin1String("web")).toString());
  } else if (configuration.contains(QLatin1String("url"))) {
    load(QUrl(configuration.value(QLatin1String("url")).toString(), QUrl::TolerantMode));
  }
  if (configuration.contains(QLatin1String("title")))
    setWindowTitle(configuration.value(QLatin1String("title")).toString());
  return true;
}

void CWebEngineWidget::load(const QUrl& url) { page_->web()->setUrl(url); }

void CWebEngineWidget::reload() { page_->web()->reload(); }

void CWebEngineWidget::setCurrentStock(const Orvex::tagCodeWithMultiNames& stock) {
  Orvex::VisitStock(context(), stock);
  page_->navigate();
}

Orvex::CKeyGuyDialog* CWebEngineWidget::keyguy() {
  // Made on first use: a pop-up page that never takes a key needs none.
  if (!keyguy_) {
    keyguy_ = new Orvex::CKeyGuyDialog(context(), this);
    connect(keyguy_, &Orvex::CKeyGuyDialog::keyguyFinished, this,
            &CWebEngineWidget::keyguyFinished);
  }
  return keyguy_;
}

bool CWebEngineWidget::preEvent(QEvent* event) {
  if (!keyguyEnabled_ || !event)
    return false;
  if (event->type() == QEvent::InputMethod) {
    auto* e = static_cast<QInputMethodEvent*>(event);
    if (e->commitString().isEmpty())
      return false;
    keyguy()->setText(e->commitString());
    e->accept();
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    auto* e = static_cast<QKeyEvent*>(event);
    if (!Orvex::IsCharFastKey(e))
      return false;
    keyguy()->setText(e->text());
    e->accept();
    return true;
  }
  return false;
}

void CWebEngineWidget::keyguyFinished(QJsonObject result) {
  if (container_)
    container_->doKeyguyCommand(this, result);
}

CWebEngineWidget* CWebEngineWidget::createWindow(CDarwinWebEnginePageBase::WebWindowType type) {
  if (type == CDarwinWebEnginePageBase::WebDialog || inDialog_) {
    auto* dialog = new CWebEngineDialog(this, container_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog->web();
  }
  if (!container_)
    return nullptr;
  QWidget* view = container_->openWebView(
      QJsonObject(), type != CDarwinWebEnginePageBase::WebBrowserBackgroundTab);
  return qobject_cast<CWebEngineWidget*>(view);
}

void CWebEngineWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  page_->resize(size());
}

// ---- CWebEngineDialog

CWebEngineDialog::CWebEngineDialog(QWidget* parent, CViewContainer* container) : QDialog(parent) {
  setObjectName(QStringLiteral("CWebEngineDialog"));
  resize(991, 694);
  setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  caption_ = new CCaptionBar(this);
  caption_->setObjectName(QStringLiteral("caption"));
  caption_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  caption_->setMinimumHeight(30);
  caption_->setFocusPolicy(Qt::ClickFocus);
  caption_->setFrameEnabled(true);
  layout->addWidget(caption_);
  web_ = new CWebEngineWidget(this, nullptr, true);
  web_->setObjectName(QStringLiteral("web"));
  web_->setFocusPolicy(Qt::ClickFocus);
  layout->addWidget(web_);
  web_->setContainer(container);
  setWindowTitle(QString());
  connect(this, &QWidget::windowTitleChanged, caption_, &CCaptionBar::setTitle);
  hideWindowCaptionBar(reinterpret_cast<void*>(winId()));
}

void CWebEngineDialog::load(const QUrl& url) { web_->load(url); }

CWebEngineDialog* PopupWebUrl(QWidget* parent, CViewContainer* container, const QUrl& url,
                              const QString& title, int width, int height) {
  auto* dialog = new CWebEngineDialog(parent, container);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->resize(width, height);
  dialog->setWindowTitle(title);
  dialog->load(url);
  dialog->show();
  return dialog;
}
