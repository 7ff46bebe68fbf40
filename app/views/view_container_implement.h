#pragma once
// CViewContainerImplement: everything CViewContainer does (the facade only
// forwards). The indexes hold weak pointers and are pruned by identity, so
// a content widget destroyed in any way is never handed out again. The
// composite-view operations (buildComView and the main-panel switches)
// reshape an open view for a new command of its type: quote lists change
// block or sort, stock views swap their main panel (the panel host of
// variant 2, else 10) between intraday chart, K-line chart, trade lists
// and level-2 panels.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include <memory>

#include "app/views/layout_index.h"
#include "app/views/layout_seams.h"
#include "app/views/screen_schemes.h"
#include "app/views/view_command.h"
#include "quote/comm/stock_code.h"

class CLayoutImplement;
class CLayoutView;
class CViewContainer;
class QDialog;
class QWidget;

namespace orvex::views {
class IViewContentFactory;
}

class CViewContainerImplement {
 public:
  // The dialog id that runs the formula manager instead of a layout dialog.
  static constexpr int kFormulaManager = 900;

  CViewContainerImplement(CViewContainer* container, Orvex::COrvexGlobal& context);
  ~CViewContainerImplement();
  CViewContainerImplement(const CViewContainerImplement&) = delete;
  CViewContainerImplement& operator=(const CViewContainerImplement&) = delete;

  // Market views.
  CLayoutView* openNewView(const Orvex::ViewCommand& command, bool front);
  CLayoutView* goToView(const Orvex::ViewCommand& command);
  CLayoutView* switchToView(const Orvex::ViewCommand& command);
  CLayoutView* loadView(const QJsonObject& scheme, bool front);

  // User pages, the user-page container, web views, dialogs.
  QWidget* openNewEditWidget(const QString& label, bool front);
  QWidget* goToEditWidget(const QString& label);
  QWidget* switchToEditWidget(const QString& label);
  QWidget* loadEditWidget(const QJsonObject& scheme, bool front);
  QWidget* switchToCustomView(const QJsonObject& configuration, bool front);
  QWidget* openWebView(const QJsonObject& configuration, bool front);
  QWidget* switchToF10(bool front);
  QDialog* openDialog(int id, const orvex::views::PanelAttributes& attributes);

  // Navigation and closing.
  bool activatePrev(QWidget* view);
  void closeIt(QWidget* view);
  void closeAll();
  void doKeyguyCommand(QWidget* from, const QJsonObject& result);
  // Moves the command to the end of the recent list (at most ten).
  void recordCommand(Orvex::ViewCommand command);

  // Composite and enlarged views.
  void buildComView(CLayoutView* view, const Orvex::ViewCommand& command);
  void switchToBigChart(CLayoutView* view, int period, bool nextPeriod, bool drawTools);
  void switchToBigDynamic(CLayoutView* view, short market, const char* code);
  void switchToBigOther(CLayoutView* view, orvex::views::PanelType type);
  void switchToDefalutComView(CLayoutView* view);
  // The panel's own stock (true), else the current visited stock (false).
  bool ParseStockInvalid(QWidget* panel, Orvex::tagCodeWithMultiNames& stock) const;

  // Look-ups over live entries.
  CLayoutView* view(int type) const;
  QWidget* editWidget(const QString& label) const;
  QList<QWidget*> webViews() const;
  QDialog* dialog(int id) const;
  bool isWebView(const QWidget* widget) const;

  CViewContainer* m_pContainer;
  Orvex::COrvexGlobal& m_context;
  QPointer<QWidget> m_pViewHost;
  QByteArray m_baScreenGroup;
  // Weak pointers to the QWidget base: they are read while widgets are
  // being destroyed, when the derived part is already gone.
  QMap<int, QPointer<QWidget>> m_mapViews;  // CLayoutView

  QMap<QString, QPointer<QWidget>> m_mapEditWidgets;
  QList<QPointer<QWidget>> m_listWebViews;
  QHash<int, QPointer<QWidget>> m_hashDialogs;  // QDialog
  QPointer<QWidget> m_pF10View;
  QPointer<QWidget> m_pCustomView;
  QList<Orvex::ViewCommand> m_listRecent;
  CLayoutIndex m_layouts;
  CScreenSchemeStore m_schemes;
  // Every view and dialog made here, for closeAll (an index entry may have
  // been replaced by a newer view of the same type).
  QList<QPointer<QWidget>> m_listMade;

  std::unique_ptr<orvex::views::IPanelFactory> m_ownPanels;
  std::unique_ptr<orvex::views::ISwitchBarFactory> m_ownSwitchBars;
  orvex::views::IPanelFactory* m_pPanels;
  orvex::views::ISwitchBarFactory* m_pSwitchBars;
  orvex::views::IViewContentFactory* m_pContent = nullptr;

 private:
  QWidget* mainPanel(CLayoutView* view, bool orStyle10) const;
  void recreate(QWidget* panel, orvex::views::PanelType type,
                const orvex::views::PanelAttributes& attributes);
  bool reshapeList(const Orvex::ViewCommand& command, bool withColumnSet,
                   Orvex::ViewCommand& stored, orvex::views::PanelAttributes& attributes);
  void switchStockView(CLayoutView* view, const Orvex::ViewCommand& command);
  void keyguyStock(QWidget* from, const QJsonObject& result);
  void keyguyFunction(const QJsonObject& result);
  QString commandName(const QJsonObject& result) const;
  void dialogGone(int id, QObject* dialog);
  void remember(QWidget* widget);
  void emitCreated(QWidget* widget, bool front);
  void emitActivated(QWidget* widget);
};
