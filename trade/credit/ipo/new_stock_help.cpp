// The subscription page's help window: the rules of new-share subscription
// from the help server, in a web view without a script bridge that stays
// on the help server's host.
#include <QPointer>
#include <QSslCertificate>
#include <QUrl>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtDebug>

#include "common/controls/caption_bar.h"
#include "common/controls/common_dlg.h"
#include "trade/credit/ipo/new_stock.h"

namespace {

// Shows the help page in a window-modal dialog whose web page keeps to one server.
// onTeachBtnClicked reads the address from the settings, gives it to a HelpPage as its home and
// loads it only if it is https with a host. HelpPage then answers the engine's questions about
// navigation, certificate errors and new windows by comparing them with that home address.
class HelpPage : public QWebEnginePage {
 public:
  HelpPage(const QUrl& home, QObject* parent) : QWebEnginePage(parent), home_(home) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    // port(443) fills in the default, so an address without a port equals one naming 443, while
    // 8443 is refused. The other two parameters are ignored, so frames inside the page follow the
    // same rule.
    const bool same = url.scheme() == QLatin1String("https") && url.host() == home_.host() &&
                      url.port(443) == home_.port(443);
    if (!same) qWarning("help window: navigation off the help server refused");
    return same;
  }
  bool certificateError(const QWebEngineCertificateError& error) override {
    // Returning true continues the load despite the error. That takes a configured certificate
    // equal to the first one in the server's chain, and the home host; an empty setting refuses.
    const QByteArray pinned = newStockSettings().trustedCertificate;
    if (pinned.isEmpty()) return false;
    const QList<QSslCertificate> trusted = QSslCertificate::fromData(pinned, QSsl::Pem);
    const QList<QSslCertificate> chain = error.certificateChain();
    return !trusted.isEmpty() && !chain.isEmpty() && chain.first() == trusted.first() &&
           error.url().host() == home_.host();
  }
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

 private:
  QUrl home_;
};

}  // namespace

void CNewStock::onTeachBtnClicked() {
  auto* dialog = new CCommonDlg(this);
  dialog->setObjectName(QStringLiteral("newStockHelp"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(tr("Tevra学堂"));
  if (dialog->captionBar()) dialog->captionBar()->setTitle(tr("Tevra学堂"));
  dialog->resize(750, 480);
  dialog->setWindowModality(Qt::WindowModal);
  auto* view = new QWebEngineView(dialog);
  view->setObjectName(QStringLiteral("newStockHelpView"));
  const QUrl url(newStockSettings().helpUrl);
  // The view owns the page and the dialog owns the view, so closing the dialog deletes all three.
  auto* page = new HelpPage(url, view);
  page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  view->setPage(page);
  dialog->setCentralWidget(view);
  if (url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty())
    view->load(url);
  else
    qWarning("help window: the help address is no https address, nothing loaded");
  dialog->show();
}

QWidget* CNewStock::helpWindow() const {
  // Found by the object name set in onTeachBtnClicked, so the two must match; null when there is
  // no such dialog.
  return findChild<CCommonDlg*>(QStringLiteral("newStockHelp"));
}
