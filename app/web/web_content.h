#pragma once
// WebContent: the web-view part of the program's view content factory
// (CWebEngineWidget for the view containers), and install(), which points
// the shell's web page openers (web_pages.h) at pop-up web dialogs and web
// views. GUI thread only.

#include <QJsonObject>

#include "quote/comm/stock_code.h"

class CViewContainer;
class QWidget;

class WebContent {
 public:
  QWidget* createWebView(QWidget* parent, CViewContainer* container);
  bool configureWebView(QWidget* webView, const QJsonObject& configuration);
  void setWebViewStock(QWidget* webView, const Orvex::tagCodeWithMultiNames& stock);
  static void install();
};
