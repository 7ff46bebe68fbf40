/*
 * Hosts one quote or trade panel in a movable, resizable frame and converts between that panel and
 * its JSON item. createWidget builds the panel from an item, and configure writes the item back
 * with the current group, geometry and panel state. Mouse events arrive through handleMouseEvent,
 * where m_ptPress and m_nRegion carry a border drag from press to release. Border drags and
 * caption drags both take their snapping from dockablePos, which compares the frame with the
 * others on the page. Changes of group or geometry ask for a scheme save.
 */
#include "app/views/pages/panel_editor.h"

#include <QApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "app/shell/lock_widget.h"
#include "app/shell/main_frame.h"
#include "app/views/pages/layout_edit_widget.h"
#include "app/views/pages/page_files.h"
#include "app/views/pages/page_scheme.h"
#include "app/views/pages/panel_caption_bar.h"
#include "app/views/pages/trade_page_calls.h"
#include "app/views/widget_helpers.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/panels/base/base_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/context/panel_json.h"
#include "skin/skin.h"

namespace {

const char kConfigureProperty[] = "__configure__";
// Tolerance in pixels given to widgetRegion: this one for finding the frame border under the
// pointer, the next for finding a neighbour to dock to.
constexpr int kBorderMargin = 4;
constexpr int kDockMargin = 10;

QStringList splitList(const QString& text) {
  return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QString compactText(const QJsonObject& item) {
  return QString::fromUtf8(QJsonDocument(item).toJson(QJsonDocument::Compact));
}

// What every hosted panel gets: keyboard and input-method focus, its panel
// item, and deletion on close.
void prepareHostedPanel(QWidget* widget, const QJsonObject& item) {
  widget->setFocusPolicy(Qt::StrongFocus);
  widget->setAttribute(Qt::WA_InputMethodEnabled);
  widget->setProperty(kConfigureProperty, QVariant::fromValue(item));
  widget->setAttribute(Qt::WA_DeleteOnClose);
}

}  // namespace

void Ui_CPanelEditor::setupUi(QWidget* frame) {
  frame->setWindowTitle(QStringLiteral("CPanelEditor"));
  frame->resize(400, 300);
  verticalLayout = new QVBoxLayout(frame);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setSpacing(0);
  // The one-pixel margin keeps the child widgets off the border line that paintEvent draws.
  verticalLayout->setContentsMargins(1, 1, 1, 1);
  caption = new CPanelCaptionBar(frame);
  caption->setObjectName(QStringLiteral("caption"));
  caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  caption->setMinimumHeight(30);
  verticalLayout->addWidget(caption);
}

CPanelEditor::CPanelEditor(CLayoutEditWidget* page, QWidget* parent)
    : QWidget(parent, Qt::SubWindow), m_pPage(page) {
  ui.setupUi(this);
  connect(ui.caption, &CPanelCaptionBar::clickSetting, this, &CPanelEditor::clickSetting);
  connect(ui.caption, &CPanelCaptionBar::clickGroup, this, &CPanelEditor::clickGroup);
  connect(ui.caption, &CPanelCaptionBar::clickClose, this, &CPanelEditor::clickClose);
  // Created without a parent; the frame adopts it only when createWidget puts it into the layout
  // beside a trade panel.
  m_pLockWidget = new LockWidget(nullptr);
  if (m_pPage)
    connect(m_pLockWidget, &LockWidget::unlock, m_pPage, &CLayoutEditWidget::showUnlockDialog);
  m_pGroupDlg = new CSelectGroupDlg(this);
  connect(m_pGroupDlg, &QDialog::accepted, this, &CPanelEditor::groupChanged);
  // Without tracking, the frame would get moves only while a button is held, and the cursor could
  // not change on hovering.
  setMouseTracking(true);
}

CPanelEditor::~CPanelEditor() {
  // The panel goes first, while the caption bar and the child tree that destroyWidget walks still
  // exist. The lock widget is deleted by hand because it may never have got a parent; if it has
  // one, its deletion takes it out of the frame's children.
  destroyWidget();
  delete m_pLockWidget;
}

// ---------------------------------------------------------------- building

bool CPanelEditor::createWidget(QJsonObject item) {
  // A frame holds one panel at a time, so the previous one and its caption widgets leave before
  // the new one is made.
  destroyWidget();
  const QString type = item.value(QStringLiteral("PanelType")).toString();
  if (type.compare(QLatin1String("Quote"), Qt::CaseInsensitive) == 0) {
    m_pWidget = createQuote(this, item);
    m_nPanelKind = m_pWidget ? QuotePanel : NoPanel;
    if (m_pWidget)
      ui.verticalLayout->addWidget(m_pWidget);
  } else if (type.compare(QLatin1String("Trade"), Qt::CaseInsensitive) == 0) {
    m_pWidget = createTrade(this, item);
    m_nPanelKind = m_pWidget ? TradePanel : NoPanel;
    if (m_pWidget) {
      ui.verticalLayout->addWidget(m_pWidget);
      // The lock widget shares the layout with the panel; lockTrade and unlockTrade swap their
      // visibility.
      ui.verticalLayout->addWidget(m_pLockWidget);
      m_pLockWidget->hide();
    }
  } else {
    m_nPanelKind = NoPanel;
    qWarning().noquote() << "unsupported PanelType:" + type;
  }
  // The item is kept even if no panel could be made, so configure still returns its keys and a
  // later save does not lose them.
  m_config = item;
  // Must follow the assignment of m_nPanelKind, which setGroup uses to choose how the group
  // reaches the panel.
  setGroup(item.value(QStringLiteral("group")).toString().toUtf8());
  // The policy comes before the geometry so that the size limits it sets already hold when
  // setGeometry is called.
  readPolicyAttribute(item, this);
  readGeometryAttribute(item, this);
  // A trade panel created while trading is locked is covered at once, not only at the next lock.
  if (CMainFrame::IsTradeLocked() && m_nPanelKind == TradePanel)
    lockTrade();
  return m_pWidget != nullptr;
}

QWidget* CPanelEditor::createQuote(QWidget* parent, QJsonObject item) {
  Q_UNUSED(parent);
  // Panel items carry no payload worth hiding: kinds, places and groups.
  qDebug().noquote() << "start create quote panel: json=" + compactText(item);
  const int type = item.value(QStringLiteral("type")).toInt(0);
  const int style = item.value(QStringLiteral("style")).toInt(0);
  const Orvex::PanelAttibutes attributes =
      Orvex::ParsePanelAttibutes(item.value(QStringLiteral("attributes")).toArray());
  auto* widget = new Orvex::COrvexWidget(orvex::pages::panelContext(), this, this);
  // Nothing else refers to the host yet on failure, so it is deleted directly.
  if (!widget->createPanel(type, style, &attributes)) {
    delete widget;
    qWarning("create quote panel failed");
    return nullptr;
  }
  readObjectAttribute(item, widget);
  readGeometryAttribute(item, widget);
  // The page's identity and screen group tie the panel to its page; a frame without a page skips
  // both calls.
  if (m_pPage) {
    widget->setMessageGroup(m_pPage->identity());
    widget->setScreenGroup(m_pPage->screenGroup());
  }
  prepareHostedPanel(widget, item);
  // Asked for only once the panel exists. The bar shows the widget without owning it, and
  // destroyWidget takes it out again.
  if (QWidget* caption = widget->createCaptionBar())
    ui.caption->addCaptionWidget(caption);
  qDebug("create quote panel success");
  return widget;
}

QWidget* CPanelEditor::createTrade(QWidget* parent, QJsonObject item) {
  qDebug().noquote() << "start create trade panel: json=" + compactText(item);
  const QString module = item.value(QStringLiteral("module")).toString();
  const QString type = item.value(QStringLiteral("type")).toString();
  // The trade module takes its parameters as JSON text; an item without "params" passes "{}".
  const QString params = compactText(item.value(QStringLiteral("params")).toObject());
  QWidget* widget = CMainFrame::CreateTradeModuleWidget(module, type, params);
  if (!widget) {
    qWarning("create trade panel failed");
    return nullptr;
  }
  readObjectAttribute(item, widget);
  readGeometryAttribute(item, widget);
  readPolicyAttribute(item, widget);
  widget->setParent(parent);
  if (m_pPage) {
    orvex::pages::tradePageSetMessageGroup(widget, m_pPage->identity());
    orvex::pages::tradePageSetScreenGroup(widget, m_pPage->screenGroup());
  }
  prepareHostedPanel(widget, item);
  if (QWidget* caption = orvex::pages::tradePageCaption(widget))
    ui.caption->addCaptionWidget(caption);
  qDebug("create trade panel success");
  return widget;
}

void CPanelEditor::readGeometryAttribute(QJsonObject item, QWidget* widget) {
  const int x = item.value(QStringLiteral("x")).toInt(0);
  const int y = item.value(QStringLiteral("y")).toInt(0);
  const int w = item.value(QStringLiteral("w")).toInt(0);
  const int h = item.value(QStringLiteral("h")).toInt(0);
  // Size counts only if both parts are positive. An item with x 10, y 20, w 0, h 50 moves the
  // widget to (10, 20) and keeps its size; one with all four at zero changes nothing.
  if (w >= 1 && h >= 1)
    widget->setGeometry(x, y, w, h);
  else if (x != 0 || y != 0)
    widget->move(x, y);
}

void CPanelEditor::readPolicyAttribute(QJsonObject item, QWidget* widget) {
  // Without "policy" the size limits in the item are not read either.
  if (!item.contains(QStringLiteral("policy")))
    return;
  const QString text = item.value(QStringLiteral("policy")).toString();
  const QStringList parts = splitList(text);
  QSizePolicy::Policy h, v;
  // Two names are the horizontal and the vertical policy, in that order; otherwise the whole text
  // is parsed once and used for both.
  if (parts.size() == 2) {
    h = ParsePolicy(parts.at(0));
    v = ParsePolicy(parts.at(1));
  } else {
    h = v = ParsePolicy(text);
  }
  auto apply = [&item](const char* key, auto set) {
    const QString k = QString::fromLatin1(key);
    if (item.contains(k))
      set(item.value(k).toInt(0));
  };
  // Width limits are read only for an axis that can change, and only for keys that are present, so
  // an absent "minw" leaves the present minimum alone. A Fixed policy also stops border dragging
  // on that axis, see resizableH.
  if (h != QSizePolicy::Fixed) {
    apply("minw", [widget](int n) { widget->setMinimumWidth(n); });
    apply("maxw", [widget](int n) { widget->setMaximumWidth(n); });
  }
  if (v != QSizePolicy::Fixed) {
    apply("minh", [widget](int n) { widget->setMinimumHeight(n); });
    apply("maxh", [widget](int n) { widget->setMaximumHeight(n); });
  }
  widget->setSizePolicy(QSizePolicy(h, v));
}

void CPanelEditor::readObjectAttribute(QJsonObject item, QObject* object) {
  // Only keys present in the item are applied; the others leave the object's name and properties
  // untouched.
  if (item.contains(QStringLiteral("object")))
    object->setObjectName(item.value(QStringLiteral("object")).toString());
  if (item.contains(QStringLiteral("title")))
    object->setProperty("__panel_title__", item.value(QStringLiteral("title")).toString());
  if (item.contains(QStringLiteral("group")))
    object->setProperty("__group_name__", item.value(QStringLiteral("group")).toString());
  if (item.contains(QStringLiteral("event")))
    object->setProperty("__event__", splitList(item.value(QStringLiteral("event")).toString()));
}

void CPanelEditor::readLayoutAttribute(QJsonObject item, QLayout* layout) {
  // A missing "space" reads as 0, so the layout then has no gap between its items.
  layout->setSpacing(item.value(QStringLiteral("space")).toInt());
  layout->setMargin(item.value(QStringLiteral("margin")).toInt());
  layout->setContentsMargins(ParseMargin(item.value(QStringLiteral("content_margin")).toString()));
}

void CPanelEditor::destroyWidget() {
  // The bar lets go of its widgets before the panel that supplied them is closed; otherwise its
  // list could keep pointers to deleted widgets.
  ui.caption->removeAllCaptionWidget();
  if (!m_pWidget)
    return;
  // The widgets are collected first and closed afterwards, because closing and reparenting change
  // the tree being searched.
  QList<QWidget*> hosted;
  // Hosts inside a host (a panel's own cells) belong to that panel, which
  // deletes them itself.
  const auto nested = [this](const QWidget* w) {
    // Walks up from the host towards this frame; another host met on the way means that it sits
    // inside that host.
    for (const QWidget* p = w->parentWidget(); p && p != this; p = p->parentWidget())
      if (qobject_cast<const Orvex::COrvexWidget*>(p))
        return true;
    return false;
  };
  for (Orvex::COrvexWidget* w : findChildren<Orvex::COrvexWidget*>())
    if (!nested(w))
      hosted.append(w);
  for (QWidget* w : findChildren<QWidget*>())
    if (orvex::pages::isTradePage(w))
      hosted.append(w);
  for (QWidget* w : qAsConst(hosted)) {
    // The main panel is left for last, after the other hosts found under the frame.
    if (w == m_pWidget)
      continue;
    w->close();
    w->setParent(nullptr);
    w->deleteLater();
  }
  m_pWidget->close();
  // Closing deletes it (delete on close) unless that is off; either way it
  // must not outlive the frame.
  m_pWidget->setParent(nullptr);
  m_pWidget->deleteLater();
  // Cleared at once although deletion waits for the event loop, so a second call returns early.
  m_pWidget = nullptr;
}

QJsonObject CPanelEditor::configure() const {
  // Starting from the stored item keeps the keys that this method does not rewrite, such as
  // "policy" or "title".
  QJsonObject item = m_config;
  if (m_group.isEmpty())
    item.remove(QStringLiteral("group"));
  else
    item.insert(QStringLiteral("group"), QString::fromUtf8(m_group));
  // The same four keys that readGeometryAttribute applies, so a saved frame returns to its place
  // in the parent's coordinates.
  const QRect g = geometry();
  item.insert(QStringLiteral("x"), g.x());
  item.insert(QStringLiteral("y"), g.y());
  item.insert(QStringLiteral("w"), g.width());
  item.insert(QStringLiteral("h"), g.height());
  if (m_nPanelKind == QuotePanel) {
    if (auto* w = qobject_cast<Orvex::COrvexWidget*>(m_pWidget)) {
      // Type, style and attributes are read from the live panel, since they may have changed after
      // the item was loaded.
      item.insert(QStringLiteral("type"), w->panelType());
      item.insert(QStringLiteral("style"), w->panelStyle());
      Orvex::PanelAttibutes attributes = w->panelAttributes();
      // A panel that followed its link group is written on the stock it shows.
      if (const Orvex::CBasePanel* panel = w->panel()) {
        const Orvex::tagCodeWithMultiNames& shown = panel->currentStock();
        // A panel showing the context's invalid stock has nothing to record, so its attributes are
        // written as they are. The insertion changes the local copy, not the panel.
        if (shown.nkey != panel->context().invalidStock().nkey)
          attributes.insert(Orvex::kAttributeStock, Orvex::BuildStock(shown));
      }
      item.insert(QStringLiteral("attributes"), Orvex::BuildPanelAttibutes(attributes));
    }
  } else if (m_nPanelKind == TradePanel) {
    const QJsonDocument doc =
        QJsonDocument::fromJson(orvex::pages::tradePageElementInfo(m_pWidget).toUtf8());
    // Text that is not a JSON object, including empty text, is written as an empty object and
    // replaces the old parameters.
    item.insert(QStringLiteral("params"), doc.isObject() ? doc.object() : QJsonObject());
  }
  return item;
}

bool CPanelEditor::showStock(const QJsonObject& stock) {
  auto* w = m_nPanelKind == QuotePanel ? qobject_cast<Orvex::COrvexWidget*>(m_pWidget) : nullptr;
  // False for a trade panel, for an empty frame, and when the host refuses the attribute.
  return w && w->setPanelAttribute(Orvex::kAttributeStock, stock);
}

// ---------------------------------------------------------------- link group

void CPanelEditor::setGroup(QByteArray group) {
  // The member, the caption button and the panel are updated together; configure later saves the
  // member, not the button text.
  m_group = group;
  ui.caption->setGroupButtonText(QString::fromUtf8(group));
  if (m_nPanelKind == QuotePanel) {
    // The search is recursive, so hosts nested inside a panel follow the same group.
    for (Orvex::COrvexWidget* w : findChildren<Orvex::COrvexWidget*>())
      w->setOuterGroup(group);
  } else if (m_nPanelKind == TradePanel) {
    orvex::pages::tradePageSetGroupTopic(m_pWidget, group);
  }
  // Also reached from createWidget, so creating a panel asks for a save as well.
  orvex::pages::saveCurrentScheme();
}

void CPanelEditor::clickSetting() {}

void CPanelEditor::clickGroup(QPoint point) {
  // The point comes in the caption bar's coordinates; the chooser opens two pixels below the group
  // button.
  QPoint target = ui.caption->mapToGlobal(point + QPoint(0, 2));
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    const QRect area = screen->availableGeometry();
    const QSize size = m_pGroupDlg->size();
    // Keeps the chooser on the screen's available area. With right() at 1919 and a chooser 247
    // wide, a target x of 1800 becomes 1672.
    target.setX(qMax(target.x(), area.left()));
    if (target.x() + size.width() > area.right())
      target.setX(area.right() - size.width());
    target.setY(qMax(target.y(), area.top()));
    if (target.y() + size.height() > area.bottom())
      target.setY(area.bottom() - size.height());
  }
  // Passing the current group on each opening puts the focus on its button. The chooser is
  // modeless, so the choice arrives later through groupChanged.
  m_pGroupDlg->setGroup(m_group);
  m_pGroupDlg->move(target);
  m_pGroupDlg->show();
}

void CPanelEditor::groupChanged() {
  setGroup(m_pGroupDlg->group());
  m_pGroupDlg->hide();
}

void CPanelEditor::clickClose() {
  orvex::pages::saveCurrentScheme();
  // The page pointer is copied to the stack because members must not be read after close().
  CLayoutEditWidget* page = m_pPage;
  close();  // delete on close: `this` may be gone below
  if (page)
    page->adjustCentralWidget();
}

// ---------------------------------------------------------------- trade lock

void CPanelEditor::lockTrade() {
  // The view locks its panels as a whole; frames without a trade panel stay as they are.
  if (m_nPanelKind != TradePanel)
    return;
  // The caption is hidden too, so a locked frame cannot be dragged by it, closed or regrouped.
  ui.caption->hide();
  if (m_pWidget)
    m_pWidget->hide();
  m_pLockWidget->show();
}

void CPanelEditor::unlockTrade() {
  if (m_nPanelKind != TradePanel)
    return;
  ui.caption->show();
  if (m_pWidget)
    m_pWidget->show();
  m_pLockWidget->hide();
}

// ---------------------------------------------------------------- docking

QList<CPanelEditor*> CPanelEditor::neighbours() const {
  QList<CPanelEditor*> out;
  if (!m_pPage)
    return out;
  // Searches the whole page, not only siblings, and leaves out this frame, which would otherwise
  // dock to itself.
  for (CPanelEditor* e : m_pPage->findChildren<CPanelEditor*>())
    if (e != this)
      out.append(e);
  return out;
}

namespace {

bool isRightCorner(int r) { return r == RegionTopRight || r == RegionBottomRight; }
bool isTopCorner(int r) { return r == RegionTopRight || r == RegionTopLeft; }
bool isCorner(int r) {
  return r == RegionTopRight || r == RegionBottomRight || r == RegionBottomLeft ||
         r == RegionTopLeft;
}

// The top-left corner to which `r` snaps against the frame `g`, by the
// region of g it lies at and the side of r facing it.
QPoint snap(const QRect& g, const QRect& r, int region, int other) {
  // All candidates are positions for the top-left corner of r, so those left of or above g
  // subtract r's own size. For g at x 100 and 200 wide, right() is 299; an r 50 wide gets leftOf
  // 48 and rightOf 301.
  const int w = r.width(), h = r.height();
  const int leftOf = g.left() - w - 2, rightOf = g.right() + 2;
  const int above = g.top() - h - 2, below = g.bottom() + 2;
  const int leftAligned = g.left(), rightAligned = g.right() - w;
  const int topAligned = g.top(), bottomAligned = g.bottom() - h;
  QPoint p = r.topLeft();
  switch (region) {
    // An edge region changes one coordinate and leaves the other as it was. Equal sides align, as
    // top with top; otherwise r is put outside g.
    case RegionTop: p.setY(other == RegionTop ? topAligned : above); return p;
    case RegionRight: p.setX(other == RegionRight ? rightAligned : rightOf); return p;
    case RegionBottom: p.setY(other == RegionBottom ? bottomAligned : below); return p;
    case RegionLeft: p.setX(other == RegionLeft ? leftAligned : leftOf); return p;
    default: break;
  }
  // Here r stays where it is, which dockablePos sees as a null offset. This covers a frame that is
  // not near g.
  if (!isCorner(region) || !isCorner(other))
    return p;
  // x: a right corner of g aligns right with r's right corners, else sits
  // right of g; a left corner aligns left with r's left corners.
  if (isRightCorner(region))
    p.setX(isRightCorner(other) ? rightAligned : rightOf);
  else
    p.setX(isRightCorner(other) ? leftOf : leftAligned);
  if (isTopCorner(region))
    p.setY(isTopCorner(other) ? topAligned : above);
  else
    p.setY(isTopCorner(other) ? below : bottomAligned);
  return p;
}

}  // namespace

QPoint CPanelEditor::dockablePos(QRect rect) const {
  QPoint kept;
  bool found = false;
  for (CPanelEditor* g : neighbours()) {
    WidgetRegion other = RegionNone;
    const WidgetRegion region = widgetRegion(g, rect, kDockMargin, other);
    // Expressed as an offset so that the proposals of different neighbours can be compared by
    // length.
    const QPoint offset = snap(g->frameGeometry(), rect, region, other) - rect.topLeft();
    if (offset.isNull())
      continue;
    // The smallest correction wins, and the first one on a tie. Of (8, 0) and (-3, 2), with
    // lengths 8 and 5, the second is kept.
    if (!found || offset.manhattanLength() < kept.manhattanLength()) {
      kept = offset;
      found = true;
    }
  }
  const QPoint p = rect.topLeft() + kept;
  // With no neighbour in reach the offset is null and the position stays. Negative coordinates are
  // raised to 0, so (-4, 30) becomes (0, 30) and the frame cannot leave the page at the left or
  // top.
  return QPoint(qMax(p.x(), 0), qMax(p.y(), 0));
}

// ---------------------------------------------------------------- border drag

bool CPanelEditor::resizableH() const { return sizePolicy().horizontalPolicy() != QSizePolicy::Fixed; }
bool CPanelEditor::resizableV() const { return sizePolicy().verticalPolicy() != QSizePolicy::Fixed; }

void CPanelEditor::updateCursor(int r) {
  // Reset first, so each early return below leaves the default cursor.
  unsetCursor();
  const bool h = resizableH(), v = resizableV();
  // The range test relies on the numeric order of WidgetRegion, with the border regions lying
  // between these two.
  if (!(h || v) || r < RegionTop || r > RegionTopLeft)
    return;
  Qt::CursorShape shape;
  bool none = false;
  switch (r) {
    case RegionTop:
    case RegionBottom:
      shape = Qt::SizeVerCursor;
      // An edge whose axis is fixed shows no resize cursor, as dragging it would do nothing.
      none = !v;
      break;
    case RegionRight:
    case RegionLeft:
      shape = Qt::SizeHorCursor;
      none = !h;
      break;
    case RegionTopRight:
    case RegionBottomLeft:
      // A corner shows the diagonal only if both axes can change; with one fixed it shows the
      // arrow of the other. The test above ensures that at least one can.
      shape = h && v ? Qt::SizeBDiagCursor : (h ? Qt::SizeHorCursor : Qt::SizeVerCursor);
      break;
    default:
      shape = h && v ? Qt::SizeFDiagCursor : (h ? Qt::SizeHorCursor : Qt::SizeVerCursor);
      break;
  }
  if (!none)
    setCursor(shape);
}

bool CPanelEditor::dragBorder(QPoint P) {
  const int r = m_nRegion;
  QRect R = geometry();
  const int dx = P.x() - m_ptPress.x(), dy = P.y() - m_ptPress.y();
  // Q becomes the reference point for the next step; it differs from P by any correction that
  // snapping makes to the left or top edge.
  QPoint Q = P;
  if (dx != 0 && resizableH()) {
    if (r == RegionBottomLeft || r == RegionLeft || r == RegionTopLeft) {
      R.setLeft(R.left() + dx);
      // Snapping is tried only while the width is within the widget's limits.
      if (R.width() >= minimumWidth() && R.width() <= maximumWidth()) {
        const QPoint s = dockablePos(R);
        if (s.x() != R.left()) {
          // If the dragged left edge reaches 203 and docks at 200, Q moves back by 3. The next
          // step then counts those 3 pixels again, so the edge follows the pointer once it leaves
          // the snap.
          Q.rx() += s.x() - R.left();
          R.setLeft(s.x());
        }
      }
    } else if (r == RegionTopRight || r == RegionRight || r == RegionBottomRight) {
      R.setRight(R.right() + dx);
      if (R.width() >= minimumWidth() && R.width() <= maximumWidth()) {
        const QPoint s = dockablePos(R);
        // dockablePos answers for moving the whole rectangle, but here the left edge must stay.
        // With left at 100 and a docked x of 104, the right edge moves by 4 instead.
        if (s.x() != R.left())
          R.setRight(R.right() + s.x() - R.left());
      }
    }
  }
  // R already holds the horizontal result, so a corner drag docks vertically with the new width.
  if (dy != 0 && resizableV()) {
    if (r == RegionBottomRight || r == RegionBottom || r == RegionBottomLeft) {
      R.setBottom(R.bottom() + dy);
      if (R.height() >= minimumHeight() && R.height() <= maximumHeight()) {
        const QPoint s = dockablePos(R);
        if (s.y() != R.top())
          R.setBottom(R.bottom() + s.y() - R.top());
      }
    } else if (r == RegionTop || r == RegionTopRight || r == RegionTopLeft) {
      R.setTop(R.top() + dy);
      if (R.height() >= minimumHeight() && R.height() <= maximumHeight()) {
        const QPoint s = dockablePos(R);
        if (s.y() != R.top()) {
          Q.ry() += s.y() - R.top();
          R.setTop(s.y());
        }
      }
    }
  }
  // An unchanged rectangle is not applied, which avoids needless work in the page. A changed one
  // reaches moveEvent or resizeEvent, and these ask for the save.
  if (R != geometry())
    setGeometry(R);
  // Distances are measured from step to step, not from the original press.
  m_ptPress = Q;
  return true;
}

bool CPanelEditor::handleMouseEvent(QObject* watched, QMouseEvent* event) {
  Q_UNUSED(watched);
  QWidget* surface = parentWidget();
  if (!surface || !event)
    return false;
  // Mapped from the screen into the parent's coordinates, those of geometry(), so it does not
  // matter which widget received the event.
  const QPoint P = surface->mapFromGlobal(event->screenPos().toPoint());
  switch (event->type()) {
    case QEvent::MouseButtonRelease:
      m_ptPress = QPoint();
      m_nRegion = RegionNone;
      unsetCursor();
      // The release is not consumed, so the widget under the pointer still receives it.
      return false;
    case QEvent::MouseButtonPress: {
      const WidgetRegion r = widgetRegion(this, P, kBorderMargin);
      if (r == RegionNone)
        return false;
      // Recorded for a press inside the frame too; moves made with the button held then do not
      // change the cursor.
      m_ptPress = P;
      m_nRegion = r;
      raise();
      // A press on the border belongs to the frame, while one inside raises the frame and still
      // goes on to the panel.
      return r != RegionInside;
    }
    case QEvent::MouseMove:
      // A null press point means that no press on this frame is being followed, so the move is
      // plain hovering.
      if (m_ptPress.isNull()) {
        const WidgetRegion r = widgetRegion(this, P, kBorderMargin);
        if (r != RegionNone && r != m_nRegion)
          updateCursor(r);
        return false;
      }
      if (m_nRegion == RegionNone || m_nRegion == RegionInside)
        return false;
      return dragBorder(P);
    default:
      return false;
  }
}

void CPanelEditor::resetStatus() {
  // Ends a drag whose release did not arrive here; with no drag running, the hover cursor is left
  // alone.
  if (m_ptPress.isNull())
    return;
  m_ptPress = QPoint();
  unsetCursor();
  m_nRegion = RegionNone;
}

// ---------------------------------------------------------------- painting

void CPanelEditor::paintEvent(QPaintEvent*) {
  OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance();
  if (!skin)
    return;
  QPainter painter(this);
  skin->fillRect(painter, QRectF(0, 0, width(), height()), QStringLiteral("PanelClient"));
  const bool focus = m_pPage && m_pPage->focusEditor() == this;
  // One pixel less in each direction keeps the right and bottom lines inside the widget.
  skin->drawRect(painter, QRectF(0, 0, width() - 1, height() - 1),
                 focus ? QStringLiteral("PanelFocus") : QStringLiteral("PanelBorder"),
                 Qt::SolidLine, 1);
}

void CPanelEditor::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // The page's central widget is adjusted after each move, so it follows the frame during a drag.
  // The save is asked for even without a page.
  if (m_pPage)
    m_pPage->adjustCentralWidget();
  orvex::pages::saveCurrentScheme();
}

void CPanelEditor::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A resize affects the page and the saved scheme just as a move does; dragging the left or top
  // edge causes both events.
  if (m_pPage)
    m_pPage->adjustCentralWidget();
  orvex::pages::saveCurrentScheme();
}
