#pragma once
// CQueryMarginView: the credit account's guarantee balance (420911) as a
// one-row item/value table. The page itself sends the request and fills
// the table; it keeps no query state, so every refresh sends. As a panel
// it has an untitled caption without refresh button. GUI thread only.

#include "trade/credit/common/credit_page.h"

class CCreditCaption;
class QTableWidget;
class QVBoxLayout;

struct Ui_CQueryMarginView {
  QVBoxLayout* verticalLayout = nullptr;
  QTableWidget* marginTable = nullptr;
  void setupUi(QWidget* view);
};

class CQueryMarginView : public CCreditPage {
  Q_OBJECT
 public:
  CQueryMarginView(QelmTrade::ITrade* trade, QString params, bool panel, QWidget* parent = nullptr);
  ~CQueryMarginView() override;

  void RefreshFormInfo() override;
  void ClearFormInfo() override;
  QString GetElementInfo() override;

  const Ui_CQueryMarginView& form() const { return ui; }
  CCreditCaption* caption() const { return m_caption; }

 public slots:
  void sendQueryMargin();
  void handleQueryMargin(const QelmTrade::IResponse* response);

 private:
  void setUpTable();
  void clearValue();

  Ui_CQueryMarginView ui;
  CCreditCaption* m_caption = nullptr;
};
