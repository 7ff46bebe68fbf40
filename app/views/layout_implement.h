#pragma once
// CLayoutImplement: builds one market view or one layout dialog from its
// View or Dialog element of layout.xml (a tree of Qt layouts, panel hosts,
// switch bars, splitters and containers) and holds what the built view
// needs afterwards: its name, view command, page size, panels, and the bus
// groups its panels share.
//
// Element grammar (attribute names and "attr", "item", "stock" are case
// sensitive; "layout", "panel", "switch", "splitter", "widget" are not):
// a layout element ("type" 0 vbox, 1 hbox, 2 grid, 3 stack; "space",
// "margin", "object", "title", "group"; stacks "switch" and "sel") holds
// layout, panel, switch, splitter and widget children ("stretch" in boxes,
// "row", "col", "rowSpan", "colSpan" in grids; stacks take panel, splitter
// and widget pages). A panel has "type", "style", "object", "title",
// "group", "policy", "w"/"minw"/"maxw", "h"/"minh"/"maxh", "event", "show"
// and "attr" children. A switch has "orientation", "mode", "margin", "size"
// and "item" children ("label", "show": the object names an item shows).
// Stacks bound by "switch" to a switch bar of that object name get one item
// per page, labelled by the page's "title".
//
// Every panel of one builder gets the container's screen group, the
// builder's message group (a fresh UUID text) and, once the tree exists,
// one inner group (another fresh UUID text), so the panels of one view hear
// each other and no other view's panels.
//
// Once built, the builder carries the view's behaviour: its window title by
// view type, the current stock and the range of stocks the view pages
// through (a view of page size n > 1 spreads n consecutive stocks of the
// range over its panels; each change of stock is announced on the bus as
// "NowStock" on topic "Stock" of the screen group and asks for a scheme
// save), attribute routing (page size 4012, stock 6001 and range 6003 are
// the view's own, every other attribute goes to every panel), key paging
// and the view scheme that screen schemes keep.
//
// Ownership: a view's builder is owned by its view; a dialog's builder is
// tied to its dialog and is deleted when the dialog is destroyed (a builder
// whose loadDialog gave null is the caller's). The builder deletes its
// element copy and tells the container (closeIt) from its destructor. The
// container and the factories must outlive the builder. GUI thread only.

#include <QByteArray>
#include <QDialog>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include "app/views/layout_seams.h"
#include "app/views/view_command.h"
#include "bus/endpoint.h"
#include "quote/comm/stock_code.h"

class QEvent;
class QLayout;
class QSplitter;
class QStackedLayout;
class TiXmlElement;

class CLayoutImplement : public QObject {
  Q_OBJECT
 public:
  using StackTable = QHash<QString, QStackedLayout*>;

  explicit CLayoutImplement(orvex::views::ILayoutContainer* container);
  ~CLayoutImplement() override;

  // Makes `host` the view widget and builds the View element into it.
  bool loadView(int type, const TiXmlElement* view, QWidget* host);
  // Builds the element's tree into `host`; false when the element is null or
  // its root builds nothing (nothing is then set on the host).
  bool load(int type, const TiXmlElement* element, QWidget* host);
  // Creates one dialog: a registered class named by "class", else a plain
  // frameless dialog with a caption bar and the element's tree. Null for a
  // null element or a failed build. The builder then lives as long as the
  // dialog.
  QDialog* loadDialog(int type, const TiXmlElement* dialog);
  // A registered dialog class of that exact name, created with (screen
  // group, message group, main frame); null when none matches or the
  // instance is not a dialog.
  QDialog* create_dynamic_dialog(const char* className);

  // Element factories; each object is created with `parent` as Qt parent.
  QLayout* create_layout(QWidget* parent, TiXmlElement* e, StackTable& stacks);
  QWidget* create_panel(QWidget* parent, TiXmlElement* e);
  QWidget* create_switch(QWidget* parent, TiXmlElement* e);
  QSplitter* create_splitter(QWidget* parent, TiXmlElement* e, StackTable& stacks);
  QWidget* create_widget(QWidget* parent, TiXmlElement* e, StackTable& stacks);
  void build_switch_item(QWidget* bar, TiXmlElement* e);
  // An item's action: shows the widgets of `objects` named in `names`, hides
  // the others; other objects are left alone.
  static void switchAction(const QList<QObject*>& objects, const QStringList& names);

  // Attribute readers.
  static void read_size_attr(QWidget* widget, const TiXmlElement* e);
  static void read_policy_attr(QWidget* widget, const TiXmlElement* e);
  static void read_event_attr(QWidget* host, const TiXmlElement* e);
  static void read_object_attr(QObject* object, const TiXmlElement* e);
  static void read_layout_attr(QLayout* layout, const TiXmlElement* e);
  static void read_show_attr(QWidget* widget, const TiXmlElement* e);
  static void read_splitter_attr(QSplitter* splitter, const TiXmlElement* e);

  // What the build gave.
  QWidget* viewWidget() const { return m_pViewWidget; }
  const TiXmlElement* element() const { return m_pElement; }
  Orvex::ViewCommand viewCommand() const { return m_viewCommand; }
  // Replaces all five fields (the container, after reshaping the view).
  void setViewCommand(const Orvex::ViewCommand& command) { m_viewCommand = command; }
  int type() const { return m_viewCommand.type; }
  QString name() const { return m_sName; }
  QByteArray message_group() const { return m_baMessageGroup; }
  QByteArray innerGroup() const { return m_baInnerGroup; }
  orvex::views::ILayoutContainer* container() const { return m_pContainer; }

  // Panels (hosts) in document order: all, or those of one kind (0: all).
  const QList<QWidget*>& panels() const { return m_listPanels; }
  QList<QWidget*> panels(orvex::views::PanelType type) const;
  // The first panel of that kind and variant; a 0 matches any kind, a 0
  // variant any variant, but a 0 kind with a 0 variant only variant 0.
  QWidget* panel(orvex::views::PanelType type, orvex::views::PanelStyle style) const;

  // The window title by view type (name, stock, category or date).
  QString title() const;

  // Current stock and range; stocks are compared by their keys.
  const Orvex::tagCodeWithMultiNames& currentStock() const { return m_currentStock; }
  const QVector<Orvex::tagCodeWithMultiNames>& range() const { return m_range; }
  void setCurrentStock(const Orvex::tagCodeWithMultiNames& stock);
  void setRange(const QVector<Orvex::tagCodeWithMultiNames>& range);
  int pageSize() const { return m_nPageSize; }
  void setPageSize(int size);
  // Moves the current stock by `count` places in the range, wrapping both
  // ways; a current stock outside the range moves to its first stock.
  void scroll(int count);
  void pageUp();
  void pageDown();

  // Page size, stock and range are the view's own; every other attribute
  // goes to every panel, in order. Both retitle the view widget (the
  // single form only when the stock changes).
  void setPanelAttribute(orvex::views::PanelAttibute id, const QJsonValue& value);
  void setPanelAttributes(const orvex::views::PanelAttributes& attributes);

  // The class bits of a panel kind, and whether the first variant-2 panel's
  // class holds `bits` (no such panel: false).
  static int panelClassifyType(orvex::views::PanelType type);
  bool testPanelClassifyType(int bits) const;
  // Whether PageUp, PageDown and the wheel page through the range.
  bool pagesThroughStocks() const;
  // PageUp/PageDown of a paging view: scroll by a page; consumed (true)
  // even with a page size of 0.
  bool customerEvent(QEvent* event);

  // {"cmd", "panels", "stock", "page", "propertys", "selection"}.
  QJsonObject viewScheme() const;
  void setViewScheme(const QJsonObject& scheme);

 private:
  void addChild(QLayout* layout, int kind, QWidget* parent, TiXmlElement* child, StackTable& stacks);
  QObject* buildChild(QWidget* parent, TiXmlElement* child, StackTable& stacks, bool* isLayout);
  void bindStacks(QWidget* host, const StackTable& stacks);
  void switchPage(QPointer<QStackedLayout> stack, int index, const QString& label);
  void tieToDialog(QDialog* dialog);
  QString translate(const QString& text) const;
  // Run-time helpers.
  Orvex::COrvexGlobal& context() const;
  orvex::views::IPanelFactory* factory() const { return m_pContainer->panelFactory(); }
  bool isInvalid(const Orvex::tagCodeWithMultiNames& stock) const;
  int indexInRange(const Orvex::tagCodeWithMultiNames& stock) const;
  void spreadPage(int from);
  void retitle();
  void announceStock();
  Orvex::tagCodeWithMultiNames parseStock(const QJsonValue& value) const;
  QString stockText(const Orvex::tagCodeWithMultiNames& stock) const;
  QString categoryTitle(orvex::views::PanelType gridType) const;
  QString stockViewTitle() const;
  QString historyTitle() const;
  QList<QWidget*> switchBars() const;

  QWidget* m_pViewWidget = nullptr;
  orvex::views::ILayoutContainer* m_pContainer;
  TiXmlElement* m_pElement = nullptr;
  Orvex::ViewCommand m_viewCommand;
  QString m_sName;
  Orvex::tagCodeWithMultiNames m_currentStock;
  QVector<Orvex::tagCodeWithMultiNames> m_range;
  int m_nPageSize = 1;
  QList<QWidget*> m_listPanels;
  QByteArray m_baMessageGroup;
  QByteArray m_baInnerGroup;
  LocalCommunication::EndPoint m_endpoint;
};
