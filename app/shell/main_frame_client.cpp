/*
 * Builds the widget tree of the main window's client area in one pass and leaves its parts in
 * public members for the frame to fill and switch. Caption and status bar have a fixed vertical
 * policy, so the splitter between them takes the spare height. Each part is created under a
 * QObject parent, so the tree is freed along with the client.
 */
#include "app/shell/main_frame_client.h"

#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>

#include "common/controls/caption_bar.h"

CMainFrameClient::CMainFrameClient(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("client"));
  resize(927, 767);
  setWindowTitle(QStringLiteral("CMainFrameClient"));
  auto* rows = new QVBoxLayout(this);
  rows->setObjectName(QStringLiteral("verticalLayout_2"));
  rows->setSpacing(0);
  rows->setContentsMargins(0, 0, 0, 0);

  caption = new CCaptionBar(this);
  caption->setObjectName(QStringLiteral("caption"));
  caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  caption->setMinimumHeight(40);

  splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName(QStringLiteral("splitter"));
  // Keeps a drag of the handle from squeezing a pane to zero; the trade pad goes away through
  // hide() instead, as orvexCommand does it.
  splitter->setChildrenCollapsible(false);
  widget = new QWidget(splitter);
  widget->setObjectName(QStringLiteral("widget"));
  auto* views = new QVBoxLayout(widget);
  views->setObjectName(QStringLiteral("verticalLayout"));
  views->setSpacing(0);
  views->setContentsMargins(0, 0, 0, 0);
  sub_navigate = new QStackedWidget(widget);
  sub_navigate->setObjectName(QStringLiteral("sub_navigate"));
  sub_navigate->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  sub_navigate->setMinimumHeight(28);
  centralWidget = new QStackedWidget(widget);
  centralWidget->setObjectName(QStringLiteral("centralWidget"));
  views->addWidget(sub_navigate);
  views->addWidget(centralWidget);
  tradepad = new QWidget(splitter);
  tradepad->setObjectName(QStringLiteral("tradepad"));
  // The order puts the views on top and the trade pad below.
  splitter->addWidget(widget);
  splitter->addWidget(tradepad);

  statusbar = new QStatusBar(this);
  statusbar->setObjectName(QStringLiteral("statusbar"));
  statusbar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  statusbar->setMinimumHeight(26);

  rows->addWidget(caption);
  rows->addWidget(splitter);
  rows->addWidget(statusbar);
}
