#pragma once
// A recording stand-in for the quote library's panel host and switch bar,
// for tests of the layout builder. Hosts are plain QWidgets that keep their
// bus groups as the real host does ("__screen_group__",
// "__message_group__", "__inner_group__" properties); every createPanel
// call is recorded; a created panel keeps its attributes as the real host
// does (merged by setPanelAttribute(s), each delivery recorded in order).
// Switch bars are FakeSwitchBar widgets that keep their items and run an
// item's action on click. Kinds listed in `refusedTypes` make createPanel
// fail, as a kind the quote library does not know.

#include <QByteArray>
#include <QJsonValue>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <functional>

#include "app/views/layout_seams.h"

namespace orvex::testing {

class FakeSwitchBar : public QWidget {
  Q_OBJECT
 public:
  FakeSwitchBar(QWidget* parent, Qt::Orientation orientation, const QMargins& margins)
      : QWidget(parent), orientation(orientation), margins(margins) {}

  struct Item {
    QString label;
    std::function<void()> action;
    bool trailing = false;
  };
  QStringList labels() const;
  // Selects item `index` and runs its action, as a click does.
  bool click(int index);

  Qt::Orientation orientation;
  QMargins margins;
  int mode = 2;
  int itemSize = 0;
  int current = -1;
  QVector<Item> items;
};

class FakePanelFactory : public orvex::views::IPanelFactory,
                         public orvex::views::ISwitchBarFactory {
 public:
  struct Panel {
    QPointer<QWidget> host;
    QWidget* hostView = nullptr;
    int type = 0;
    int style = 0;
    bool attributesGiven = false;  // createPanel got a non-null hash
    orvex::views::PanelAttributes attributes;
    bool created = false;  // createPanel's result
    int createCalls = 0;
    orvex::views::PanelAttributes current;  // what the host holds now
    // Attribute deliveries after creation, in order.
    QVector<QPair<int, QJsonValue>> delivered;
    int preEvents = 0;
  };

  // IPanelFactory
  QWidget* createHost(QWidget* parent, QWidget* hostView) override;
  bool createPanel(QWidget* host, orvex::views::PanelType type, orvex::views::PanelStyle style,
                   const orvex::views::PanelAttributes* attributes) override;
  void setScreenGroup(QWidget* host, const QByteArray& group) override;
  void setMessageGroup(QWidget* host, const QByteArray& group) override;
  void setInnerGroup(QWidget* host, const QByteArray& group) override;
  bool isHost(const QObject* object) const override;
  orvex::views::PanelType panelType(const QWidget* host) const override;
  orvex::views::PanelStyle panelStyle(const QWidget* host) const override;
  QJsonValue panelAttribute(const QWidget* host, orvex::views::PanelAttibute id) const override;
  orvex::views::PanelAttributes panelAttributes(const QWidget* host) const override;
  bool setPanelAttribute(QWidget* host, orvex::views::PanelAttibute id,
                         const QJsonValue& value) override;
  bool setPanelAttributes(QWidget* host, const orvex::views::PanelAttributes& attributes) override;
  // Counted; the answer is takesEvents'.
  bool preEvent(QWidget* host, QEvent* event) override;

  // ISwitchBarFactory
  QWidget* createSwitchBar(QWidget* parent, Qt::Orientation orientation,
                           const QMargins& margins) override;
  bool isSwitchBar(const QWidget* widget) const override;
  void changeMode(QWidget* bar, int mode) override;
  void setItemSize(QWidget* bar, int extent) override;
  void AddNormalSwitch(QWidget* bar, const QString& label, std::function<void()> action,
                       bool trailing, QMenu* menu) override;
  bool SetCurSel(QWidget* bar, int index, bool invoke) override;
  int GetCurSel(const QWidget* bar) const override;

  // The record of a host; null when it was not made here.
  const Panel* panel(const QWidget* host) const;

  QVector<Panel> panels;  // in creation order
  QVector<QPointer<FakeSwitchBar>> bars;
  QSet<int> refusedTypes;
  // Whether a created panel's preEvent takes an event (default: never).
  std::function<bool(QWidget* host, QEvent* event)> takesEvents;

 private:
  Panel* find(const QWidget* host);
};

}  // namespace orvex::testing
