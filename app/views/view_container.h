#pragma once
// CViewContainer: the one place where a main frame's contents are created,
// found again and forgotten: market views built from layout.xml (at most one
// open view per view type), layout dialogs (at most one per dialog id), user
// pages (one per label), the user-page container, plain web views and the
// company-information ("F10") web view. It keeps the last ten view commands
// for back navigation, carries out the keyboard wizard's choices, holds the
// frame's screen group and the layout index, and, in the first frame, the
// screen-scheme store.
//
// The container places nothing itself: `viewCreated` announces a new widget
// (front: show it now, else keep it hidden) and `viewActivated` one that
// must come to the front. The frame connects both on its own thread, so a
// widget is in the frame's stack when `viewCreated` returns. A view that
// asks for a scheme save raises `schemeChanged`; the frame connects it to
// its coalescing save (CMainFrame::SaveCurrentScheme).
//
// Ownership: the frame creates the container as its child. Views, pages and
// web views are shown by the frame and deleted by whoever closes them; each
// tells the container from its destructor (closeIt), which forgets it.
// closeAll and the destructor delete what is still open, including views
// and dialogs the indexes no longer name. Dialogs delete themselves on
// close and leave the index when they finish or are destroyed. The
// factories and the context must outlive the container.
//
// Failures are null or false results; nothing is shown. GUI thread only.

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

#include "app/views/layout_seams.h"
#include "app/views/view_command.h"

class CLayoutView;
class CViewContainerImplement;
class QDialog;

namespace orvex::views {
class IViewContentFactory;
}

class CViewContainer : public QObject, public orvex::views::ILayoutContainer {
  Q_OBJECT
 public:
  // Over the process's quote-analysis context.
  explicit CViewContainer(QObject* parent = nullptr);
  CViewContainer(Orvex::COrvexGlobal& context, QObject* parent);
  ~CViewContainer() override;

  // Seams, not owned. Panel hosts and switch bars default to the quote
  // library's; without a content factory, web views and user pages are
  // not available.
  void setPanelFactory(orvex::views::IPanelFactory* factory);
  void setSwitchBarFactory(orvex::views::ISwitchBarFactory* factory);
  void setContentFactory(orvex::views::IViewContentFactory* factory);
  orvex::views::IViewContentFactory* contentFactory() const;

  // Set-up, in this order: screen group, layout, signals, view host.
  void setViewHost(QWidget* host);
  QWidget* viewHost() const;
  void setScreenGroup(QByteArray group);
  QByteArray screenGroup() const override;
  // closeAll, then reads layout.xml of the system and the user folders;
  // false when either file that exists cannot be read.
  bool loadConfigure();

  // Market views. openNewView always builds a new view (null when the type
  // has no View element or it builds nothing); goToView reshapes and
  // activates the open view of the command's type (null when none);
  // switchToView goes to it or opens it in front; loadView restores a view
  // from a screen scheme's view entry ("cmd" plus the view scheme), giving
  // back an open view of that type unchanged.
  CLayoutView* openNewView(const Orvex::ViewCommand& command, bool front);
  CLayoutView* goToView(const Orvex::ViewCommand& command);
  CLayoutView* switchToView(const Orvex::ViewCommand& command);
  CLayoutView* loadView(QJsonObject scheme, bool front);

  // User pages by the label of their page template, the same pattern.
  QWidget* openNewEditWidget(QString label, bool front);
  QWidget* goToEditWidget(QString label);
  QWidget* switchToEditWidget(QString label);
  QWidget* loadEditWidget(QJsonObject scheme, bool front);

  QWidget* switchToCustomView(QJsonObject configuration, bool front);
  QWidget* currentCustomView() const;
  QWidget* openWebView(QJsonObject configuration, bool front);
  QWidget* switchToF10(bool front);
  QWidget* currentF10() const;
  // The dialog of a layout Dialog id, neither shown nor run (it deletes
  // itself on close); the open one of that id when there is one. Id 900
  // runs the formula manager and gives null.
  QDialog* openDialog(int id, const orvex::views::PanelAttributes& attributes);

  // Navigation. activatePrev goes back from the frame's current widget:
  // from a market view to the command before the newest, from a web view
  // to the newest command; false when there is nowhere to go.
  bool activateCurrent(QWidget* view);
  bool activateNext(QWidget* view);
  bool activatePrev(QWidget* view);
  // Forgets the widget; deletes nothing; unknown widgets change nothing.
  // Never reads the widget (it may be half destroyed).
  void closeIt(QWidget* view) override;
  // Deletes every open content widget and forgets the recent commands.
  void closeAll();
  // Carries out one choice of the keyboard wizard opened over `from`.
  void doKeyguyCommand(QWidget* from, QJsonObject result);

  // Screen schemes (the first frame's container): see CScreenSchemeStore.
  bool loadSchemeConfigure();
  QStringList allScreenSchemeNames() const;
  QString currentScreenSchemeName() const;
  bool setCurrentScreenSchemeName(const QString& name);
  QJsonObject screenScheme(const QString& name) const;
  QJsonObject defaultScreenScheme() const;
  bool saveScreenScheme(const QJsonObject& scheme);
  bool deleteScreenScheme(const QString& name);

  // What is open now.
  CLayoutView* view(int type) const;
  QList<CLayoutView*> views() const;
  QWidget* editWidget(const QString& label) const;
  QList<QWidget*> webViews() const;
  QDialog* dialog(int id) const;
  // Oldest first; at most ten, no two equal.
  QList<Orvex::ViewCommand> recentCommands() const;

  // ILayoutContainer
  QWidget* mainFrame() const override;
  void saveCurrentScheme() override;
  orvex::views::IPanelFactory* panelFactory() const override;
  orvex::views::ISwitchBarFactory* switchBarFactory() const override;
  Orvex::COrvexGlobal& context() const override;

  CViewContainerImplement* implement() const { return m_pImpl.get(); }

 signals:
  void viewCreated(QWidget* view, bool front);
  void viewActivated(QWidget* view);
  void schemeChanged();

 private:
  std::unique_ptr<CViewContainerImplement> m_pImpl;
};
