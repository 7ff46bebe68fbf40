#include "quote/facade/host/orvex_widget.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTouchEvent>
#include <QWheelEvent>

#include <utility>

#include "quote/facade/host/panel_attribute.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/panels/base/base_panel.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

namespace Orvex {

const QByteArray PROPERTY_SCREEN_GROUP = QByteArrayLiteral("__screen_group__");
const QByteArray PROPERTY_MESSAGE_GROUP = QByteArrayLiteral("__message_group__");
const QByteArray PROPERTY_INNER_GROUP = QByteArrayLiteral("__inner_group__");
const QByteArray PROPERTY_OUTER_GROUP = QByteArrayLiteral("__outer_group__");

COrvexWidget::COrvexWidget(QWidget* parent, QWidget* host)
    : COrvexWidget(COrvexGlobal::Instance(), parent, host) {}

COrvexWidget::COrvexWidget(COrvexGlobal& context, QWidget* parent, QWidget* host)
    : QWidget(parent), context_(context), host_(host) {
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  if (OrvexSkin::CSkinImplement* skin = context_.skin())
    skin->setStyleSheet(this);
}

COrvexWidget::~COrvexWidget() {
  if (OrvexSkin::CSkinImplement* skin = context_.skin())
    skin->unsetStyleSheet(this);
  attributes_.clear();
  delete std::exchange(panel_, nullptr);
  dropCaptionBar();
}

void COrvexWidget::dropPanel() {
  if (!panel_)
    return;
  attributes_.clear();
  // The panel may be the caller (replacing itself from a handler).
  std::exchange(panel_, nullptr)->deleteLater();
  dropCaptionBar();
}

void COrvexWidget::dropCaptionBar() {
  if (!captionBar_)
    return;
  captionBar_->close();
  captionBar_->deleteLater();
  captionBar_ = nullptr;
}

void COrvexWidget::handGroups(CBasePanel* panel) const {
  const QList<QByteArray> names = dynamicPropertyNames();
  const auto group = [&](const QByteArray& name) { return property(name).toByteArray(); };
  if (names.contains(PROPERTY_SCREEN_GROUP))
    panel->setScreenGroup(group(PROPERTY_SCREEN_GROUP));
  if (names.contains(PROPERTY_MESSAGE_GROUP))
    panel->setMessageGroup(group(PROPERTY_MESSAGE_GROUP));
  if (names.contains(PROPERTY_INNER_GROUP))
    panel->setInnerGroup(group(PROPERTY_INNER_GROUP));
  if (names.contains(PROPERTY_OUTER_GROUP))
    panel->setOuterGroup(group(PROPERTY_OUTER_GROUP));
}

bool COrvexWidget::createPanel(PanelType type, PanelStyle style,
                               const PanelAttibutes* attributes) {
  dropPanel();
  if (!context_.IsInitialized())
    return false;
  CBasePanel* panel = NewPanel(type, this);
  if (!panel)
    return false;
  handGroups(panel);
  panel->setPanelStyle(type, style);
  // Everything but the stock goes in before `create`; the stock after it.
  QJsonValue stock;
  if (attributes) {
    attributes_ = *attributes;
    stock = attributes_.take(kAttributeStock);
    for (auto it = attributes_.cbegin(); it != attributes_.cend(); ++it)
      _setPanelAttribute(context_, panel, it.key(), it.value());
  }
  if (!panel->create()) {
    attributes_.clear();
    delete panel;
    return false;
  }
  panel_ = panel;
  if (!stock.isNull()) {
    attributes_.insert(kAttributeStock, stock);
    _setPanelAttribute(context_, panel, kAttributeStock, stock);
  }
  update();
  return true;
}

void COrvexWidget::deliver(PanelAttibute id, const QJsonValue& value) {
  _setPanelAttribute(context_, panel_, id, value);
}

bool COrvexWidget::setPanelAttribute(PanelAttibute id, QJsonValue value) {
  if (!panel_)
    return false;
  attributes_.insert(id, value);
  deliver(id, value);
  update();
  return true;
}

bool COrvexWidget::setPanelAttributes(const PanelAttibutes& attributes) {
  if (!panel_)
    return false;
  for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
    attributes_.insert(it.key(), it.value());
  for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
    deliver(it.key(), it.value());
  update();
  return true;
}

QJsonValue COrvexWidget::panelAttribute(PanelAttibute id) const { return attributes_.value(id); }

PanelType COrvexWidget::panelType() const { return panel_ ? panel_->panelType() : 0; }

PanelStyle COrvexWidget::panelStyle() const { return panel_ ? panel_->panelStyle() : 0; }

QWidget* COrvexWidget::createCaptionBar() {
  dropCaptionBar();
  if (!panel_)
    return nullptr;
  captionBar_ = panel_->createCaptionBar();
  return captionBar_;
}

bool COrvexWidget::preEvent(QEvent* event) { return panel_ && panel_->preEvent(event); }

bool COrvexWidget::setScreenGroup(QByteArray group) {
  setProperty(PROPERTY_SCREEN_GROUP, group);
  if (panel_)
    panel_->setScreenGroup(group);
  return true;
}

bool COrvexWidget::setMessageGroup(QByteArray group) {
  setProperty(PROPERTY_MESSAGE_GROUP, group);
  if (panel_)
    panel_->setMessageGroup(group);
  return true;
}

bool COrvexWidget::setInnerGroup(QByteArray group) {
  setProperty(PROPERTY_INNER_GROUP, group);
  if (panel_)
    panel_->setInnerGroup(group);
  return true;
}

bool COrvexWidget::setOuterGroup(QByteArray group) {
  setProperty(PROPERTY_OUTER_GROUP, group);
  if (panel_)
    panel_->setOuterGroup(group);
  return true;
}

bool COrvexWidget::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      if (panel_ && panel_->touchEvent(static_cast<QTouchEvent*>(event))) {
        event->accept();
        return true;
      }
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

void COrvexWidget::paintEvent(QPaintEvent*) {
  if (!panel_)
    return;
  QPainter painter(this);
  painter.save();
  panel_->paintEvent(painter);
  painter.restore();
}

void COrvexWidget::resizeEvent(QResizeEvent* event) {
  if (!panel_)
    return;
  panel_->resizeEvent(event);
  update();
}

void COrvexWidget::mousePressEvent(QMouseEvent* event) {
  if (panel_)
    panel_->mousePressEvent(event);
}

void COrvexWidget::mouseMoveEvent(QMouseEvent* event) {
  if (panel_ && panel_->mouseMoveEvent(event))
    update();
}

void COrvexWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (panel_ && panel_->mouseReleaseEvent(event))
    update();
}

void COrvexWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (panel_ && panel_->mouseDoubleClickEvent(event))
    update();
}

void COrvexWidget::wheelEvent(QWheelEvent* event) {
  if (panel_ && panel_->wheelEvent(event))
    update();
}

// The key stays here whatever the panel does with it.
void COrvexWidget::keyPressEvent(QKeyEvent* event) {
  if (panel_ && panel_->keyPressEvent(event))
    update();
}

void COrvexWidget::dragEnterEvent(QDragEnterEvent* event) {
  if (panel_)
    panel_->dragEnterEvent(event);
}

void COrvexWidget::dragMoveEvent(QDragMoveEvent* event) {
  if (panel_)
    panel_->dragMoveEvent(event);
}

void COrvexWidget::dropEvent(QDropEvent* event) {
  if (panel_)
    panel_->dropEvent(event);
}

void COrvexWidget::contextMenuEvent(QContextMenuEvent* event) {
  if (panel_)
    panel_->contextMenuEvent(event);
}

}  // namespace Orvex
