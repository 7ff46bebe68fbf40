#pragma once
// CMainFrameClient: the main frame's central widget, the form "client":
// the caption bar, a vertical splitter with the navigation and view stack
// ("widget": "sub_navigate", "centralWidget") over the trade pad
// ("tradepad"), and the status bar. No behaviour of its own; the frame
// addresses the parts by their object names.

#include <QWidget>

class CCaptionBar;
class QSplitter;
class QStackedWidget;
class QStatusBar;

class CMainFrameClient : public QWidget {
  Q_OBJECT
 public:
  explicit CMainFrameClient(QWidget* parent = nullptr);

  CCaptionBar* caption = nullptr;
  QSplitter* splitter = nullptr;
  QWidget* widget = nullptr;
  QStackedWidget* sub_navigate = nullptr;
  QStackedWidget* centralWidget = nullptr;
  QWidget* tradepad = nullptr;
  QStatusBar* statusbar = nullptr;
};
