// CLayoutImplement: the element factories and attribute readers.
#include <tinyxml.h>

#include <QBoxLayout>
#include <QGridLayout>
#include <QSplitter>
#include <QStackedLayout>
#include <QtDebug>

#include "app/views/layout_implement.h"
#include "app/views/layout_xml.h"
#include "quote/services/context/panel_xml.h"
#include "app/views/widget_helpers.h"

using namespace orvex::views;

namespace {

// The values are the numbers written in a layout element's "type" attribute.
enum LayoutKind { VBox = 0, HBox = 1, Grid = 2, Stack = 3 };

// The layout is made without a parent; whoever receives it adds it to another layout or sets it on
// a widget. An unknown kind gives null.
QLayout* newLayout(int kind) {
  switch (kind) {
    case VBox: return new QVBoxLayout;
    case HBox: return new QHBoxLayout;
    case Grid: return new QGridLayout;
    case Stack: return new QStackedLayout;
    default: return nullptr;
  }
}

QString translated(const char* text) { return CLayoutImplement::tr(text); }

// Empty parts are dropped, so "a,,b" gives two entries; spaces around a part are kept.
QStringList splitList(const QString& text) { return text.split(',', Qt::SkipEmptyParts); }

}  // namespace

// Builds a layout and, through addChild, everything below it. It returns null only for a missing
// or unknown "type", before any child is built; callers rely on this when they discard a failed
// build, because no panel has been added to m_listPanels by then.
QLayout* CLayoutImplement::create_layout(QWidget* parent, TiXmlElement* e, StackTable& stacks) {
  int kind = -1;
  if (!readInt(e, "type", kind)) return nullptr;
  QLayout* layout = newLayout(kind);
  if (!layout) return nullptr;
  read_layout_attr(layout, e);
  read_object_attr(layout, e);
  auto* stack = qobject_cast<QStackedLayout*>(layout);
  QString switchName;
  // A stack that names a switch bar is only noted here. The bar may come later in the document, so
  // bindStacks joins the two once the whole tree exists.
  if (stack && readText(e, "switch", switchName)) {
    stack->setProperty("__switch_name__", switchName);
    stacks.insert(switchName, stack);
  }
  for (TiXmlElement* child = e->FirstChildElement(); child; child = child->NextSiblingElement())
    addChild(layout, kind, parent, child, stacks);
  // The start page can be chosen only after the children are in, since the index is checked
  // against the page count; an index out of range is ignored.
  if (stack) {
    const int sel = intAttribute(e, "sel", 0);
    if (sel >= 0 && sel < stack->count()) stack->setCurrentIndex(sel);
  }
  return layout;
}

// Picks the builder by element name and returns null for an unknown one. isLayout reports which
// kind of object came back, which addChild needs to cast the QObject pointer to the right class.
QObject* CLayoutImplement::buildChild(QWidget* parent, TiXmlElement* child, StackTable& stacks,
                                      bool* isLayout) {
  *isLayout = elementIs(child, "layout");
  if (*isLayout) return create_layout(parent, child, stacks);
  if (elementIs(child, "panel")) return create_panel(parent, child);
  if (elementIs(child, "switch")) return create_switch(parent, child);
  if (elementIs(child, "splitter")) return create_splitter(parent, child, stacks);
  if (elementIs(child, "widget")) return create_widget(parent, child, stacks);
  return nullptr;
}

void CLayoutImplement::addChild(QLayout* layout, int kind, QWidget* parent, TiXmlElement* child,
                                StackTable& stacks) {
  int row = 0, col = 0;
  // Checked before the child is built, so a refused child leaves no widget behind under the
  // parent.
  if (kind == Grid && !(readInt(child, "row", row) && readInt(child, "col", col))) {
    qWarning("GridLayout child item MUST have col and row attributes.");
    return;
  }
  // Pages of a QStackedLayout are widgets, so a nested layout has to be wrapped in a "widget"
  // element. These are refused before anything is built.
  if (kind == Stack && (elementIs(child, "layout") || elementIs(child, "switch"))) return;
  bool isLayout = false;
  QObject* built = buildChild(parent, child, stacks, &isLayout);
  if (!built) return;
  // The null test comes first because a layout may also fail to build; after it, exactly one of
  // these two pointers is set.
  QLayout* childLayout = isLayout ? static_cast<QLayout*>(built) : nullptr;
  QWidget* childWidget = isLayout ? nullptr : static_cast<QWidget*>(built);
  if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
    const int stretch = intAttribute(child, "stretch", 0);
    if (childLayout) box->addLayout(childLayout, stretch);
    else box->addWidget(childWidget, stretch);
  } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    const int rowSpan = intAttribute(child, "rowSpan", 1), colSpan = intAttribute(child, "colSpan", 1);
    if (childLayout) grid->addLayout(childLayout, row, col, rowSpan, colSpan);
    else grid->addWidget(childWidget, row, col, rowSpan, colSpan);
  } else if (auto* stack = qobject_cast<QStackedLayout*>(layout)) {
    stack->addWidget(childWidget);
  }
}

// Prepares a host widget with its groups and attributes, then has the factory fill it. Hosts join
// m_listPanels in document order, nested ones included, and that order decides which stock each
// panel gets when a page is spread.
QWidget* CLayoutImplement::create_panel(QWidget* parent, TiXmlElement* e) {
  IPanelFactory* factory = m_pContainer->panelFactory();
  const int type = intAttribute(e, "type", 0), style = intAttribute(e, "style", 0);
  QWidget* host = factory->createHost(parent, m_pViewWidget);
  host->setFocusPolicy(Qt::WheelFocus);
  host->setAttribute(Qt::WA_InputMethodEnabled);
  factory->setScreenGroup(host, m_pContainer->screenGroup());
  factory->setMessageGroup(host, m_baMessageGroup);
  read_object_attr(host, e);
  read_policy_attr(host, e);
  read_size_attr(host, e);
  read_event_attr(host, e);
  read_show_attr(host, e);

  PanelAttributes attributes;
  // The "attr" children are gathered first, so that the panel gets its starting attributes as it
  // is created. Entries that cannot be parsed are left out.
  for (const TiXmlElement* a = e->FirstChildElement("attr"); a; a = a->NextSiblingElement("attr")) {
    int key = 0;
    QJsonValue value(QJsonValue::Null);
    if (Orvex::ParsePanelAttibute(a, key, value)) attributes.insert(key, value);
  }
  // A kind the factory does not make leaves an empty host in place.
  factory->createPanel(host, type, style, &attributes);
  m_listPanels.append(host);
  return host;
}

QWidget* CLayoutImplement::create_switch(QWidget* parent, TiXmlElement* e) {
  ISwitchBarFactory* switches = m_pContainer->switchBarFactory();
  // Only 1 and 2 are orientations; anything else keeps the horizontal default.
  const Qt::Orientation orientation =
      intAttribute(e, "orientation", 1) == 2 ? Qt::Vertical : Qt::Horizontal;
  QString margin;
  readText(e, "margin", margin);
  QWidget* bar = switches->createSwitchBar(parent, orientation, ParseMargin(margin));
  bar->setFocusPolicy(Qt::ClickFocus);
  switches->changeMode(bar, intAttribute(e, "mode", 2));
  const int size = intAttribute(e, "size", 0);
  // Without a positive "size" the bar keeps its own item size.
  if (size > 0) switches->setItemSize(bar, size);
  read_object_attr(bar, e);
  read_policy_attr(bar, e);
  read_size_attr(bar, e);
  build_switch_item(bar, e);
  return bar;
}

// Adds one entry per "item" that has both a label and a "show" list; the others are skipped.
// Choosing an entry shows the named widgets and hides the rest of the captured set.
void CLayoutImplement::build_switch_item(QWidget* bar, TiXmlElement* e) {
  ISwitchBarFactory* switches = m_pContainer->switchBarFactory();
  int added = 0;
  for (TiXmlElement* item = e->FirstChildElement("item"); item;
       item = item->NextSiblingElement("item")) {
    QString label, show;
    if (!readText(item, "label", label) || !readText(item, "show", show)) continue;
    // The bar and the objects made before it under the same parent; weak, so
    // a sibling deleted later is skipped instead of touched.
    QList<QPointer<QObject>> set;
    if (bar->parent())
      for (QObject* o : bar->parent()->children()) set.append(o);
    const QStringList names = splitList(show);
    switches->AddNormalSwitch(
        bar, label,
        [set, names] {
          QList<QObject*> alive;
          for (const QPointer<QObject>& o : set)
            if (o) alive.append(o);
          switchAction(alive, names);
        },
        false, nullptr);
    ++added;
  }
  // Selected only after all the items have been added, and not at all on an empty bar.
  if (added > 0) switches->SetCurSel(bar, 0, true);
}

// With the names "a" and "b", widgets with those object names are shown and any other widget in
// the list is hidden, unnamed ones too. Layouts and other plain objects are passed over, as they
// have no visibility and the cast would be wrong.
void CLayoutImplement::switchAction(const QList<QObject*>& objects, const QStringList& names) {
  for (QObject* o : objects)
    if (o->isWidgetType()) static_cast<QWidget*>(o)->setVisible(names.contains(o->objectName()));
}

// Takes only panels, splitters and widgets as children; other elements are ignored. The splitter's
// attributes are read after the children, because "sizes" is checked against their number.
QSplitter* CLayoutImplement::create_splitter(QWidget* parent, TiXmlElement* e, StackTable& stacks) {
  auto* splitter = new QSplitter(parent);
  for (TiXmlElement* child = e->FirstChildElement(); child; child = child->NextSiblingElement()) {
    QWidget* w = nullptr;
    if (elementIs(child, "panel")) w = create_panel(splitter, child);
    else if (elementIs(child, "splitter")) w = create_splitter(splitter, child, stacks);
    else if (elementIs(child, "widget")) w = create_widget(splitter, child, stacks);
    if (w) splitter->addWidget(w);
  }
  read_object_attr(splitter, e);
  read_splitter_attr(splitter, e);
  read_policy_attr(splitter, e);
  read_size_attr(splitter, e);
  read_show_attr(splitter, e);
  splitter->refresh();
  return splitter;
}

// The element also describes the container's layout, so it needs a layout "type" of its own.
// Without a valid one the container is deleted and null returned.
QWidget* CLayoutImplement::create_widget(QWidget* parent, TiXmlElement* e, StackTable& stacks) {
  auto* container = new QWidget(parent, Qt::SubWindow | Qt::FramelessWindowHint);
  QLayout* layout = create_layout(container, e, stacks);
  if (!layout) {
    delete container;
    return nullptr;
  }
  read_object_attr(container, e);
  read_policy_attr(container, e);
  read_size_attr(container, e);
  // The container takes ownership of the layout here.
  container->setLayout(layout);
  return container;
}

// Width and height are handled separately, and in each the fixed size wins over the minimum and
// the minimum over the maximum: with w, minw and maxw all given, only w is applied.
void CLayoutImplement::read_size_attr(QWidget* w, const TiXmlElement* e) {
  int v = 0;
  if (readInt(e, "w", v)) w->setFixedWidth(v);
  else if (readInt(e, "minw", v)) w->setMinimumWidth(v);
  else if (readInt(e, "maxw", v)) w->setMaximumWidth(v);
  if (readInt(e, "h", v)) w->setFixedHeight(v);
  else if (readInt(e, "minh", v)) w->setMinimumHeight(v);
  else if (readInt(e, "maxh", v)) w->setMaximumHeight(v);
}

// "policy" holds the horizontal and vertical policy with a comma between; a single word serves for
// both. Without the attribute the widget is Fixed in both directions, which replaces Qt's own
// default.
void CLayoutImplement::read_policy_attr(QWidget* w, const TiXmlElement* e) {
  QSizePolicy::Policy horizontal = QSizePolicy::Fixed, vertical = QSizePolicy::Fixed;
  QString text;
  if (readText(e, "policy", text)) {
    const int comma = text.indexOf(',');
    horizontal = ParsePolicy(comma < 0 ? text : text.left(comma));
    vertical = ParsePolicy(comma < 0 ? text : text.mid(comma + 1));
  }
  w->setSizePolicy(horizontal, vertical);
}

void CLayoutImplement::read_event_attr(QWidget* host, const TiXmlElement* e) {
  QString text;
  if (readText(e, "event", text)) host->setProperty("__event__", splitList(text));
}

// Stores the names other steps look up later: the object name is what switch items and bindStacks
// search for, and "__panel_title__" becomes the label of a stacked page. The title is translated
// here, when the layout is built.
void CLayoutImplement::read_object_attr(QObject* object, const TiXmlElement* e) {
  QString text;
  if (readText(e, "object", text)) object->setObjectName(text);
  if (hasAttribute(e, "title")) object->setProperty("__panel_title__", translated(e->Attribute("title")));
  if (readText(e, "group", text)) object->setProperty("__group_name__", text);
}

// One "margin" number is used for all four sides.
void CLayoutImplement::read_layout_attr(QLayout* layout, const TiXmlElement* e) {
  int v = 0;
  if (readInt(e, "space", v)) layout->setSpacing(v);
  if (readInt(e, "margin", v)) layout->setContentsMargins(v, v, v, v);
}

void CLayoutImplement::read_show_attr(QWidget* w, const TiXmlElement* e) {
  bool show = false;
  if (readBool(e, "show", show)) w->setVisible(show);
}

void CLayoutImplement::read_splitter_attr(QSplitter* splitter, const TiXmlElement* e) {
  int v = 0;
  // Only Qt's two orientation values, 1 for horizontal and 2 for vertical, are accepted, so the
  // cast cannot produce any other.
  if (readInt(e, "orientation", v) && (v == Qt::Horizontal || v == Qt::Vertical))
    splitter->setOrientation(Qt::Orientation(v));
  if (readInt(e, "handle", v) && v > 0) splitter->setHandleWidth(v);
  bool on = false;
  if (readBool(e, "collapsible", on)) splitter->setChildrenCollapsible(on);
  if (readBool(e, "opaque", on)) splitter->setOpaqueResize(on);
  QString text;
  if (!readText(e, "sizes", text)) return;
  QList<int> sizes;
  for (const QString& part : splitList(text)) sizes.append(part.toInt());
  // Sizes are applied only when there is one for each child: "200,300" suits two children and is
  // ignored for three. A part that is not a number counts as 0.
  if (sizes.size() == splitter->count()) splitter->setSizes(sizes);
}
