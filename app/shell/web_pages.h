#pragma once
// How the shell shows web pages before and beside its embedded web views:
// two replaceable entries, so the web views (a later part of the program)
// plug in without the shell knowing them, and tests can record the calls.
//
// openPopupWebUrl: a page in a window of its own (a pop-up notice, a web
//   function opened as a pop-up). Default: the system browser.
// createWebPageView: a widget showing a page inside a dialog (the about
//   page). Default: a label "webPage" with the page as a link that opens in
//   the system browser; the widget's property "url" holds the page.
// GUI thread only.

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

using PopupWebOpener =
    std::function<void(QWidget* parent, const QUrl& url, const QString& title, int w, int h)>;
using WebPageViewFactory = std::function<QWidget*(QWidget* parent, const QUrl& url)>;

// An empty function restores the default.
void setPopupWebOpener(PopupWebOpener opener);
void setWebPageViewFactory(WebPageViewFactory factory);

void openPopupWebUrl(QWidget* parent, const QUrl& url, const QString& title, int width,
                     int height);
QWidget* createWebPageView(QWidget* parent, const QUrl& url);
