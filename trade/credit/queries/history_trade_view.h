#pragma once
// CHistoryTradeView: the date-range history page. Its title picks one of
// eight queries (history trades, statement, history orders, deliveries,
// extension results, reservation applications, reservation results,
// reservation extensions) with its caption, model and default start date;
// the bar above the grid holds the two dates, the stock code, "查询" and
// "批量导出". Reservation applications add a "全选"/"撤单" row and a check
// column; on reservation results a click on "展期" opens the extension
// dialog. A title outside the eight gives a page without model whose
// operations do nothing. GUI thread only.

#include <QDate>
#include <QMap>
#include <QModelIndex>
#include <QString>

#include "trade/credit/common/credit_page.h"

class CCreditCaption;
class CommonDateQueryModel;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class XLineEdit;
namespace CreditGrid {
class GridView;
}

struct Ui_CHistoryTradeView {
  QVBoxLayout* verticalLayout = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QLabel* startDateLbl = nullptr;
  QDateEdit* startDateDedt = nullptr;
  QLabel* endDateLbl = nullptr;
  QDateEdit* endDateDedt = nullptr;
  QLabel* stockCodeLbl = nullptr;
  XLineEdit* stockCodeLedt = nullptr;
  QComboBox* typeCmb = nullptr;
  QPushButton* queryBtn = nullptr;
  QPushButton* sumBtn = nullptr;
  QPushButton* exportBtn = nullptr;
  CreditGrid::GridView* historyTradeTable = nullptr;
  void setupUi(QWidget* page);
};

class CSendGuard;

class CHistoryTradeView : public CCreditPage {
  Q_OBJECT
 public:
  CHistoryTradeView(QelmTrade::ITrade* trade, QString params, const QString& title, bool panel,
                    QWidget* parent = nullptr);
  ~CHistoryTradeView() override;

  void RefreshFormInfo() override;
  void ClearFormInfo() override;
  QString GetElementInfo() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  void queryClicked();
  void selectAll();
  void textChanged(const QString& text);
  void onCellCliecked(const QModelIndex& index);
  void onExportClicked();

  // The page kind of a title (1 to 8), 0 for any other title.
  static int kindOf(const QString& title);
  // The start date a page kind opens with on `today`.
  static QDate defaultStart(int kind, const QDate& today);
  // The batch export's parameters of this page.
  QMap<QString, QString> exportParameters() const;

  int kind() const { return m_nKind; }
  QString captionText() const { return m_strCaption; }
  CommonDateQueryModel* model() const { return m_pModel; }
  const Ui_CHistoryTradeView& form() const { return ui; }
  CCreditCaption* caption() const { return m_pCaption; }
  // The "全选"/"撤单" row of reservation applications; null elsewhere.
  CCreditCaption* selectionCaption() const { return m_pSelectCaption; }
  QPushButton* selectAllButton() const { return m_pSelectAllBtn; }
  QPushButton* cancelButton() const { return m_pCancelBtn; }
  // The lock of the page's sending (reservation cancels, reservation
  // extensions); null on the other pages.
  CSendGuard* sendGuard() const;

 private:
  void makeModel();
  void openExtendDialog(int row);

  Ui_CHistoryTradeView ui;
  CommonDateQueryModel* m_pModel = nullptr;
  QString m_strTitle;
  QString m_strCaption;
  int m_nKind = 0;
  CCreditCaption* m_pCaption = nullptr;
  CCreditCaption* m_pSelectCaption = nullptr;
  QPushButton* m_pSelectAllBtn = nullptr;
  QPushButton* m_pCancelBtn = nullptr;
};
