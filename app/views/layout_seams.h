#pragma once
// What the layout builder needs of its surroundings, as narrow interfaces:
//
// IPanelFactory: the quote library's panel host (Orvex::COrvexWidget) as
//   the builder uses it: make a host widget, give it its bus groups, create
//   its panel. Hosts are QWidgets owned by their Qt parent. The program's
//   is COrvexPanelFactory (orvex_panel_factory.h).
// ISwitchBarFactory: the quote library's switch bar (Orvex::CSwitchEx) as
//   the builder uses it. Bars are QWidgets owned by their Qt parent and own
//   their items' actions.
// ILayoutContainer: the view container that owns the builder (its screen
//   group, closeIt, the quote-analysis context its views read) and the
//   main-frame operations the builder calls.
//
// Panel kinds, variants and attribute ids are the plain numbers of the
// layout file. All calls run on the GUI thread.

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QMargins>
#include <QString>
#include <QtCore/qnamespace.h>

#include <functional>

class QEvent;
class QMenu;
class QObject;
class QWidget;

namespace Orvex {
class COrvexGlobal;
}

namespace orvex::views {

using PanelType = int;
using PanelStyle = int;
using PanelAttibute = int;
using PanelAttributes = QHash<PanelAttibute, QJsonValue>;

// The attributes a built view keeps as its own (page size, current stock,
// the range of stocks it pages through); the panel host's numbers.
constexpr PanelAttibute kAttributePageSize = 4012;
constexpr PanelAttibute kAttributeStock = 6001;
constexpr PanelAttibute kAttributeRange = 6003;

class IPanelFactory {
 public:
  virtual ~IPanelFactory() = default;
  // A host without a panel, child of `parent`; `hostView` is the view that
  // hosts it (may be null).
  virtual QWidget* createHost(QWidget* parent, QWidget* hostView) = 0;
  // Replaces the host's panel by a new one of that kind; false (the host
  // then holds no panel) when no such panel can be made.
  virtual bool createPanel(QWidget* host, PanelType type, PanelStyle style,
                           const PanelAttributes* attributes) = 0;
  // Stored as the host's "__screen_group__", "__message_group__" and
  // "__inner_group__" properties and handed to its panel.
  virtual void setScreenGroup(QWidget* host, const QByteArray& group) = 0;
  virtual void setMessageGroup(QWidget* host, const QByteArray& group) = 0;
  virtual void setInnerGroup(QWidget* host, const QByteArray& group) = 0;

  // What a built view does with its hosts afterwards.
  // Whether the object is a host made by this factory.
  virtual bool isHost(const QObject* object) const = 0;
  // Kind and variant of the host's panel; 0 without a panel.
  virtual PanelType panelType(const QWidget* host) const = 0;
  virtual PanelStyle panelStyle(const QWidget* host) const = 0;
  // The value last given for the attribute (null when never given) and all
  // of them.
  virtual QJsonValue panelAttribute(const QWidget* host, PanelAttibute id) const = 0;
  virtual PanelAttributes panelAttributes(const QWidget* host) const = 0;
  // Stores the values and hands them to the panel; false without a panel.
  virtual bool setPanelAttribute(QWidget* host, PanelAttibute id, const QJsonValue& value) = 0;
  virtual bool setPanelAttributes(QWidget* host, const PanelAttributes& attributes) = 0;
  // The panel's pre-dispatch of an event; false without a panel.
  virtual bool preEvent(QWidget* host, QEvent* event) = 0;
};

class ISwitchBarFactory {
 public:
  virtual ~ISwitchBarFactory() = default;
  // An empty bar in mode 2 (buttons), child of `parent`.
  virtual QWidget* createSwitchBar(QWidget* parent, Qt::Orientation orientation,
                                   const QMargins& margins) = 0;
  // Whether the widget is a bar made by this factory.
  virtual bool isSwitchBar(const QWidget* widget) const = 0;
  virtual void changeMode(QWidget* bar, int mode) = 0;
  virtual void setItemSize(QWidget* bar, int extent) = 0;
  // Appends a text item whose click runs `action` (or pops up `menu`).
  virtual void AddNormalSwitch(QWidget* bar, const QString& label, std::function<void()> action,
                               bool trailing, QMenu* menu) = 0;
  // Selects item `index` (leading items first); with `invoke` performs its
  // click. False when there is no such item.
  virtual bool SetCurSel(QWidget* bar, int index, bool invoke) = 0;
  // The index of the current item within its group; -1 when none.
  virtual int GetCurSel(const QWidget* bar) const = 0;
};

class ILayoutContainer {
 public:
  virtual ~ILayoutContainer() = default;
  // The main frame's bus group of every panel it shows.
  virtual QByteArray screenGroup() const = 0;
  // A content widget goes away: forget it (nothing is deleted).
  virtual void closeIt(QWidget* view) = 0;
  // The main frame of this container's screen group (parent of dialogs
  // created by class).
  virtual QWidget* mainFrame() const = 0;
  // Asks for a (coalesced) save of the current screen scheme.
  virtual void saveCurrentScheme() = 0;
  virtual IPanelFactory* panelFactory() const = 0;
  virtual ISwitchBarFactory* switchBarFactory() const = 0;
  // The quote-analysis context whose stocks, configuration and current
  // stock the views use.
  virtual Orvex::COrvexGlobal& context() const = 0;
};

}  // namespace orvex::views
