#pragma once
// CEntrustWithMaretInfoView: the order panel of the credit order-entry
// page: the caption row (title, the buy/sell switch on ordinary pages, the
// help button) over the order form and the five-level quote panel, wired
// to each other. Owns the form, the quote panel and the caption; each help
// click opens a help dialog of its own, deleted on close. GUI thread only.

#include <QString>
#include <QUrl>
#include <QWebEnginePage>

#include "trade/credit/common/credit_page.h"

class CCreditCaption;
class CEntrustView;
class CMarketInfoView;
class QPushButton;

namespace credit {

struct OrderPageSettings {
  // The help server (ORVEX_CREDIT_HELP_URL in the environment replaces it);
  // the help page lies at helpPath on it. Only https is loaded, and plain
  // http to 127.0.0.1 when ORVEX_SHELL_LOOPBACK_HTTP is 1.
  QString helpServer = QStringLiteral("https://help.tevra.com.cn");
  QString helpPath = QStringLiteral("/public/zo/zoinfo/kchelp.html");
};

OrderPageSettings& orderPageSettings();
// The help page's address, or an empty URL when the server may not be used.
QUrl orderHelpUrl();

}  // namespace credit

class CEntrustWithMaretInfoView : public CCreditPage {
  Q_OBJECT
 public:
  CEntrustWithMaretInfoView(QelmTrade::ITrade* trade, QString params, int buySell, int creditType, bool batch,
                            QWidget* parent = nullptr);
  ~CEntrustWithMaretInfoView() override;

  void RefreshFormInfo() override;
  void ClearFormInfo() override;

  CEntrustView* getEntrustView() const { return m_pEntrustView; }
  CMarketInfoView* marketInfoView() const { return m_pMarketInfoView; }
  CCreditCaption* caption() const { return m_pCaption; }
  QPushButton* teachButton() const { return m_pTeachBtn; }
  QString title() const { return m_strTitle; }

  // Asks the trade window for the page of the other direction.
  void onCaptionClicked();
  void onTeachBtnClicked();
  void OnRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);

 private:
  QString composeTitle() const;

  CEntrustView* m_pEntrustView = nullptr;
  CMarketInfoView* m_pMarketInfoView = nullptr;
  CCreditCaption* m_pCaption = nullptr;
  bool m_bGroupsSet = false;
  int m_nBuySell;
  int m_nCreditType;
  bool m_bBatch;
  QPushButton* m_pTeachBtn = nullptr;
  QString m_strTitle;
};
