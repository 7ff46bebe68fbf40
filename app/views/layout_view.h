#pragma once
// CLayoutView: a market view built from a View element of layout.xml. It
// owns its builder (CLayoutImplement: panels, title, current stock, paging,
// view scheme) and the keyboard wizard that opens when the user starts
// typing over it; the wizard's choice goes to the view container
// (doKeyguyCommand).
//
// The container creates views without a parent; the main frame places them
// in its view stack. Destroying a view first tells the container (closeIt,
// from the builder's destructor), so the container never holds a deleted
// view. The container must outlive its views. GUI thread only.

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QWidget>

#include "app/views/layout_seams.h"
#include "app/views/view_command.h"

class CLayoutImplement;
class CViewContainer;

namespace Orvex {
class CKeyGuyDialog;
}

class CLayoutView : public QWidget {
  Q_OBJECT
 public:
  explicit CLayoutView(CViewContainer* container);
  ~CLayoutView() override;

  CLayoutImplement* builder() const { return m_pBuilder; }
  CViewContainer* container() const { return m_pContainer; }
  Orvex::CKeyGuyDialog* keyGuy() const { return m_pKeyGuy; }

  // -1 and a zero command once the view is being destroyed.
  int type() const;
  Orvex::ViewCommand viewCommand() const;
  QJsonObject viewScheme() const;
  void setViewScheme(const QJsonObject& scheme);
  // Panel hosts: see CLayoutImplement::panel and panels.
  QWidget* panel(orvex::views::PanelType type, orvex::views::PanelStyle style) const;
  QWidget* panel(orvex::views::PanelType type) const { return panel(type, 0); }
  QWidget* panelOfStyle(orvex::views::PanelStyle style) const { return panel(0, style); }
  QList<QWidget*> panels() const;
  QList<QWidget*> panels(orvex::views::PanelType type) const;

  // The window title becomes the builder's title.
  void updateTitle();
  // The builder's routing, then updateTitle.
  void setPanelAttribute(orvex::views::PanelAttibute id, const QJsonValue& value);
  void setPanelAttributes(const orvex::views::PanelAttributes& attributes);
  // Re-applies the current stock (the container brings the view back).
  void activeView();

  // An event reaching the main frame, offered first to the panels from the
  // focused one outwards (input events) or to every panel (others), then
  // to the keyboard wizard and key paging; true when used.
  bool preEvent(QEvent* event);
  // Opens the wizard for committed input-method text or a wizard key.
  bool keyguyEvent(QEvent* event);
  void keyguyFinished(QJsonObject result);

 protected:
  void wheelEvent(QWheelEvent* event) override;

 private:
  bool offerToPanels(QEvent* event);

  CLayoutImplement* m_pBuilder;
  CViewContainer* m_pContainer;
  Orvex::CKeyGuyDialog* m_pKeyGuy;
};
