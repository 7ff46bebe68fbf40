/*
 * Hands web pages to two replaceable functions, each held in a static built at first use. While
 * one is empty, the system browser or a label with a link takes its place.
 */
#include "app/shell/web_pages.h"

#include <QDesktopServices>
#include <QLabel>
#include <QVariant>

namespace {

PopupWebOpener& opener() {
  static PopupWebOpener o;
  return o;
}

WebPageViewFactory& factory() {
  static WebPageViewFactory f;
  return f;
}

}  // namespace

void setPopupWebOpener(PopupWebOpener o) { opener() = std::move(o); }

void setWebPageViewFactory(WebPageViewFactory f) { factory() = std::move(f); }

void openPopupWebUrl(QWidget* parent, const QUrl& url, const QString& title, int width,
                     int height) {
  if (opener()) {
    opener()(parent, url, title, width, height);
    return;
  }
  QDesktopServices::openUrl(url);
}

QWidget* createWebPageView(QWidget* parent, const QUrl& url) {
  if (factory())
    return factory()(parent, url);
  auto* label = new QLabel(parent);
  label->setObjectName(QStringLiteral("webPage"));
  label->setProperty("url", url);
  label->setAlignment(Qt::AlignCenter);
  label->setTextFormat(Qt::RichText);
  label->setOpenExternalLinks(true);
  // Escaping turns an & of the query into &amp; and keeps a quote from ending the href.
  const QString href = url.toString(QUrl::FullyEncoded).toHtmlEscaped();
  // Both texts go in with one arg call; chained calls would take a %20 in the address for a
  // placeholder.
  label->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                     .arg(href, url.toDisplayString().toHtmlEscaped()));
  return label;
}
