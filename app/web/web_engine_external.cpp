#include "app/web/web_engine_external.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "app/shell/main_frame.h"
#include "app/views/view_container.h"
#include "app/web/web_engine_widget.h"
#include "app/web/web_settings.h"
#include "quote/facade/host/orvex_connection.h"
#include "quote/facade/system_config.h"
#include "quote/facade/widgets/main_helpers.h"
#include "quote/services/context/stock_json.h"

namespace {

QString compact(const QJsonObject& o) {
  return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The stock a JSON text names: false when the text is no object; `out` is
// the invalid stock when the object names none.
bool parseStock(Orvex::COrvexGlobal& context, const QString& text,
                Orvex::tagCodeWithMultiNames& out) {
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
  if (!doc.isObject())
    return false;
  Orvex::ParseStock(context, doc.object(), out);
  return true;
}

bool isInvalid(Orvex::COrvexGlobal& context, const Orvex::tagCodeWithMultiNames& stock) {
  return stock.nkey == Orvex::InvalidStock(context).nkey;
}

}  // namespace

CWebEngineExternal::CWebEngineExternal(CWebEnginePage* page) : QObject(page), page_(page) {}

bool CWebEngineExternal::allowed(const char* method) const {
  if (isBridgeOrigin(page_->url()))
    return true;
  qWarning("bridge call %s refused: the page is not on the bridge allow-list", method);
  return false;
}

QString CWebEngineExternal::accessToken(const QByteArray& user, const QString& stamp) {
  QByteArray data = user;
  data += stamp.toUtf8();
  data += webSettings().tokenText;
  return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

void CWebEngineExternal::popNotify(QString icon, QString title, QString, QString, QString id) {
  if (!allowed("popNotify"))
    return;
  qDebug() << "popNotify():icon=" << icon << ",title=" << title << ",id=" << id;
}

void CWebEngineExternal::openNewTab(QString url) {
  if (!allowed("openNewTab"))
    return;
  qDebug() << "openNewTab():url=" << QUrl(url).toString(QUrl::RemoveQuery);
  CWebEngineWidget* widget = page_->widget();
  CWebEngineWidget* other = widget->createWindow(CDarwinWebEnginePageBase::WebBrowserTab);
  if (other)
    other->load(QUrl(url));
}

void CWebEngineExternal::popWin(QString url, QString title, int w, int h) {
  if (!allowed("popWin"))
    return;
  qDebug() << "popWin():url=" << QUrl(url).toString(QUrl::RemoveQuery) << ",title=" << title
           << ",w=" << w << ",h=" << h;
  CWebEngineWidget* widget = page_->widget();
  PopupWebUrl(widget, widget->container(), QUrl(url), title, w, h);
}

void CWebEngineExternal::openStockView(QString stock, int type) {
  if (!allowed("openStockView"))
    return;
  qDebug() << "openStockView():code=" << stock << ",type=" << type;
  CWebEngineWidget* widget = page_->widget();
  CViewContainer* container = widget->container();
  if (!container)
    return;
  Orvex::tagCodeWithMultiNames record{};
  if (!parseStock(widget->context(), stock, record))
    return;
  if (isInvalid(widget->context(), record)) {
    qWarning() << "invalid stock in openStockView:" << stock;
    return;
  }
  static const int kViews[6][2] = {{501, 1}, {300, -1}, {502, 0}, {504, 0}, {503, 0}, {505, -1}};
  if (type < 0 || type > 5)
    return;
  QJsonObject attr{{QStringLiteral("key"), 6001}, {QStringLiteral("value"), Orvex::BuildStock(record)}};
  QJsonObject command{{QStringLiteral("type"), 2},
                      {QStringLiteral("attrs"), QJsonArray{attr}},
                      {QStringLiteral("param1"), kViews[type][0]}};
  if (type != 2 && type != 3 && type != 4)
    command.insert(QStringLiteral("param2"), kViews[type][1]);
  page_->endpoint().sendMessage(container->screenGroup(), QByteArrayLiteral("SwitchView"),
                                compact(command).toUtf8());
}

QString CWebEngineExternal::currentStock() {
  if (!allowed("currentStock"))
    return QString();
  qDebug() << "currentStock()";
  return compact(Orvex::BuildStock(Orvex::CurrentVisitStock(page_->widget()->context())));
}

void CWebEngineExternal::stepStock(int step) {
  if (page_->funcInfo().url.isEmpty())
    return;
  Orvex::COrvexGlobal& context = page_->widget()->context();
  const Orvex::tagCodeWithMultiNames current = Orvex::CurrentVisitStock(context);
  const QVector<Orvex::tagCodeWithMultiNames> list = Orvex::FilterStockCode(context, current);
  if (list.isEmpty())
    return;
  int index = -1;
  for (int i = 0; i < list.size(); ++i) {
    if (list[i].nkey == current.nkey) {
      index = i;
      break;
    }
  }
  const int n = list.size();
  if (index < 0)
    index = step > 0 ? 0 : n - 1;
  else
    index = (index + step + n) % n;
  Orvex::VisitStock(context, list[index]);
  page_->navigate();
}

void CWebEngineExternal::nextStock() {
  if (!allowed("nextStock"))
    return;
  qDebug() << "nextStock()";
  stepStock(1);
}

void CWebEngineExternal::lastStock() {
  if (!allowed("lastStock"))
    return;
  qDebug() << "lastStock()";
  stepStock(-1);
}

void CWebEngineExternal::enableKeyGuy(bool enabled) {
  if (!allowed("enableKeyGuy"))
    return;
  qDebug() << "enableKeyGuy():enabled=" << (enabled ? "true" : "false");
  page_->widget()->setKeyguyEnabled(enabled);
}

void CWebEngineExternal::closeWin() {
  if (!allowed("closeWin"))
    return;
  qDebug() << "closeWin()";
  CWebEngineWidget* widget = page_->widget();
  if (widget->inDialog()) {
    widget->window()->close();
  } else if (CViewContainer* container = widget->container()) {
    container->closeIt(widget);
    widget->close();
    widget->deleteLater();
  }
}

void CWebEngineExternal::bringFront() {
  if (!allowed("bringFront"))
    return;
  qDebug() << "bringFront()";
  CWebEngineWidget* widget = page_->widget();
  if (widget->inDialog()) {
    widget->window()->raise();
    widget->window()->show();
  } else if (CViewContainer* container = widget->container()) {
    container->activateCurrent(widget);
  }
}

void CWebEngineExternal::exitMain(QString reason, bool restart) {
  if (!allowed("exitMain"))
    return;
  qDebug() << "exitMain():reason=" << reason << ",restart=" << (restart ? "true" : "false");
  CViewContainer* container = page_->widget()->container();
  if (!container)
    return;
  const QJsonObject body{{QStringLiteral("cmd"), QStringLiteral("ExitMain")},
                         {QStringLiteral("reason"), reason},
                         {QStringLiteral("restart"), restart}};
  page_->endpoint().sendMessage(container->screenGroup(), QByteArrayLiteral("Orvex"),
                                compact(body).toUtf8());
}

void CWebEngineExternal::executeJs(QString data) {
  if (!allowed("executeJs"))
    return;
  qDebug() << "executeJs():size=" << data.size();
  const QString origin = urlOrigin(page_->url());
  // The text travels as a JSON string literal inside a fixed script.
  QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{data}).toJson(QJsonDocument::Compact));
  literal = literal.mid(1, literal.size() - 2);
  const QString script =
      QStringLiteral("window.dispatchEvent(new CustomEvent('wexamessage',{detail:%1}));")
          .arg(literal);
  for (QWidget* w : QApplication::allWidgets()) {
    auto* other = qobject_cast<CWebEngineWidget*>(w);
    if (!other || other == page_->widget() || !other->webPage())
      continue;
    const QUrl url = other->webPage()->url();
    if (urlOrigin(url) == origin && isBridgeOrigin(url))
      other->webPage()->runJavaScript(script);
  }
}

void CWebEngineExternal::moveWindow(int dx, int dy) {
  if (!allowed("moveWindow"))
    return;
  qDebug() << "moveWindow():dx=" << dx << ",dy=" << dy;
  CWebEngineWidget* widget = page_->widget();
  if (widget->inDialog())
    widget->window()->move(widget->window()->pos() + QPoint(dx, dy));
}

void CWebEngineExternal::resizeWindow(int w, int h) {
  if (!allowed("resizeWindow"))
    return;
  qDebug() << "resizeWindow():w=" << w << ",h=" << h;
  CWebEngineWidget* widget = page_->widget();
  if (widget->inDialog())
    widget->window()->resize(w, h);
}

void CWebEngineExternal::showWindow(int state) {
  if (!allowed("showWindow"))
    return;
  qDebug() << "showWindow():state=" << state;
  QWidget* window = page_->widget()->window();
  switch (state) {
    case 1: window->showMinimized(); break;
    case 2: window->showMaximized(); break;
    case 3: window->showNormal(); break;
    case 4: window->showFullScreen(); break;
    default:
      if (window->isMaximized() || window->isFullScreen())
        window->showNormal();
      else
        window->showMaximized();
  }
}

void CWebEngineExternal::setOpacity(double alpha) {
  if (!allowed("setOpacity"))
    return;
  qDebug() << "setOpacity():alpha=" << alpha;
  page_->widget()->window()->setWindowOpacity(alpha);
}

bool CWebEngineExternal::watchList(const char* method, const QString& stock,
                                   bool (Orvex::COrvexConnection::*op)(
                                       const Orvex::tagCodeWithMultiNames&)) {
  if (!allowed(method))
    return false;
  qDebug() << (QByteArray(method) + "():stock=").constData() << stock;
  Orvex::COrvexGlobal& context = page_->widget()->context();
  Orvex::tagCodeWithMultiNames record{};
  if (!parseStock(context, stock, record))
    return false;
  if (isInvalid(context, record)) {
    qWarning() << (QByteArray("invalid stock in ") + method + ':').constData() << stock;
    return false;
  }
  // The watch list of the context the stock was read in.
  Orvex::COrvexConnection facade(context);
  return (facade.*op)(record);
}

bool CWebEngineExternal::addToOptional(QString stock) {
  return watchList("addToOptional", stock, &Orvex::COrvexConnection::addToOptional);
}

bool CWebEngineExternal::delFromOptional(QString stock) {
  return watchList("delFromOptional", stock, &Orvex::COrvexConnection::delFromOptional);
}

bool CWebEngineExternal::isOptional(QString stock) {
  return watchList("isOptional", stock, &Orvex::COrvexConnection::isOptional);
}

QString CWebEngineExternal::getAllOptional() {
  if (!allowed("getAllOptional"))
    return QString();
  qDebug() << "getAllOptional()";
  const Orvex::COrvexConnection facade(page_->widget()->context());
  const QJsonArray array = Orvex::BuildStockArray(facade.getAllOptional());
  return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void CWebEngineExternal::refreshOptionalGroup() {
  if (!allowed("refreshOptionalGroup"))
    return;
  qDebug() << "refreshOptionalGroup()";
  Orvex::COrvexConnection::Instance().refreshOptionalGroup();
}

bool CWebEngineExternal::openLoginDialog(int type) {
  if (!allowed("openLoginDialog"))
    return false;
  qDebug() << "openLoginDialog(),type=" << type;
  CViewContainer* container = page_->widget()->container();
  if (!container)
    return false;
  CMainFrame* frame = CMainFrame::GetMainFrame(container->screenGroup());
  if (!frame)
    return false;
  if (type == 0)
    return frame->Login();
  if (type == 1)
    return frame->openTrade();
  return false;
}

QString CWebEngineExternal::getMobile() {
  if (!allowed("getMobile"))
    return QString();
  // The phone number itself stays out of the log.
  qDebug() << "getMobile()";
  return g_config ? g_config->getCurrentUserName() : QString();
}

QString CWebEngineExternal::getAccessToken() {
  if (!allowed("getAccessToken"))
    return QString();
  qDebug() << "getAccessToken()";
  const QByteArray user = g_config ? g_config->getCurrentUserName().toUtf8() : QByteArray();
  if (user.isEmpty())
    return QString();
  const QDateTime now = webSettings().clock ? webSettings().clock() : QDateTime::currentDateTime();
  return accessToken(user, now.toString(QStringLiteral("yyyyMMddHHmm")));
}

bool CWebEngineExternal::doMenuCommand(QString cmd, QString title, QString stock) {
  if (!allowed("doMenuCommand"))
    return false;
  qDebug() << "doMenuCommand(),cmd=" << cmd << ",title=" << title << ",stock=" << stock;
  CWebEngineWidget* widget = page_->widget();
  CViewContainer* container = widget->container();
  if (!container)
    return false;
  Orvex::tagCodeWithMultiNames record{};
  if (parseStock(widget->context(), stock, record) && !isInvalid(widget->context(), record))
    Orvex::VisitStock(widget->context(), record);
  CMainFrame* frame = CMainFrame::GetMainFrame(container->screenGroup());
  return frame && frame->executeCommand(cmd, title);
}
