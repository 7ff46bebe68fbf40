#include "trade/shell/main_menu.h"

#include <QVBoxLayout>

#include "common/controls/trade_interface.h"
#include "common/dialogs/trade_config.h"
#include "trade/shell/trade_main_wnd.h"
#include "trade/shell/vantro.h"

MainMenu::MainMenu(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  label_ = new QLabel(this);
  label_->setWordWrap(true);
  dock_ = new QPushButton(tr("独立交易"), this);
  layout->addWidget(label_);
  layout->addWidget(dock_);
  layout->addStretch();
}

// An independent window (mode 2 in the configuration) has nothing to dock into.
void MainMenu::setMainWnd(CTradeMainWnd* window) {
  window_ = window;
  connect(window, &CTradeMainWnd::setText, this,
          [this](bool floating) { dock_->setText(floating ? tr("融合交易") : tr("独立交易")); });
  connect(dock_, &QPushButton::clicked, window, &CTradeMainWnd::dockOrFloat);
  QelmTrade::ITrade* trader = CVantro::Instance()->getTrader();
  dock_->setVisible(!(trader && trader->GetConfig() && trader->GetConfig()->wtMode == 2));
}

void MainMenu::setCurrentAccount(QString custid) {
  account_ = custid;
  label_->setText(custid);
}
