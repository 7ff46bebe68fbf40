/*
 * Builds the strip above a hosted panel, moves the frame when the strip is dragged, and offers the
 * chooser of link groups. Button clicks leave the bar as signals that CPanelEditor connects, while
 * a drag acts on the parent frame directly and asks its dockablePos for each new place. Press,
 * move and release share m_ptDrag, the pointer's offset from the frame, where a null point means
 * that no drag is running. The chooser keeps the picked group until the editor reads it after
 * accepted().
 */
#include "app/views/pages/panel_caption_bar.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app/shell/color_button.h"
#include "app/views/pages/panel_editor.h"
#include "common/dialogs/image_button.h"
#include "skin/skin.h"

namespace {

const QString kGroupImage = QStringLiteral("PanelGroup");

// Screen coordinates stay valid while the bar travels with its frame; local ones would shift with
// each step of the drag.
QPoint globalPosOf(const QMouseEvent* event) { return event->screenPos().toPoint(); }

}  // namespace

void Ui_CPanelCaptionBar::setupUi(QWidget* bar) {
  bar->setObjectName(QStringLiteral("CPanelCaptionBar"));
  bar->resize(506, 43);
  horizontalLayout = new QHBoxLayout(bar);
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  horizontalLayout->setSpacing(10);
  horizontalLayout->setContentsMargins(10, 0, 10, 0);
  horizontalLayout->addStretch(1);
  auto button = [bar, this](const char* name, const char* tip) {
    auto* b = new CImageButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedSize(14, 14);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    b->setFlat(true);
    // QT_TRANSLATE_NOOP below only marks the tips for extraction. The lookup happens here, so the
    // context name must be the same in both places.
    b->setToolTip(QCoreApplication::translate("CPanelCaptionBar", tip));
    horizontalLayout->addWidget(b);
    return b;
  };
  group = button("group", QT_TRANSLATE_NOOP("CPanelCaptionBar", "分组"));
  setting = button("setting", QT_TRANSLATE_NOOP("CPanelCaptionBar", "设置"));
  close = button("close", QT_TRANSLATE_NOOP("CPanelCaptionBar", "关闭"));
}

CPanelCaptionBar::CPanelCaptionBar(QWidget* parent) : QWidget(parent) {
  ui.setupUi(this);
  ui.group->setShowText(true);
  ui.group->setImage(kGroupImage, QString(), QString(), QString());
  ui.group->setTextColor(QStringLiteral("PanelText"), QStringLiteral("PanelGroupBack"));
  ui.setting->setImage(QStringLiteral("PanelSetting"), QString(), QString(), QString());
  ui.setting->hide();
  ui.close->setImage(QStringLiteral("PanelClose"), QString(), QString(), QString());
  // The corner is in the bar's coordinates, as the button is its direct child;
  // CPanelEditor::clickGroup maps it to the screen.
  connect(ui.group, &QPushButton::clicked, this,
          [this] { emit clickGroup(ui.group->frameGeometry().bottomLeft()); });
  connect(ui.setting, &QPushButton::clicked, this, &CPanelCaptionBar::clickSetting);
  connect(ui.close, &QPushButton::clicked, this, &CPanelCaptionBar::clickClose);
}

void CPanelCaptionBar::setFrameEnabled(bool enabled) {
  // Affects only the background drawn in paintEvent; buttons and caption widgets stay usable.
  m_bFrameEnabled = enabled;
  update();
}

void CPanelCaptionBar::addCaptionWidget(QWidget* widget) {
  if (!widget || m_captionWidgets.contains(widget))
    return;
  // Each widget is listed once, which lets removeCaptionWidget drop it with a single removeOne.
  m_captionWidgets.append(widget);
  // With two caption widgets at 0 and 1, the stretch is at 2 and the group button at 3, so the new
  // widget goes in at 2 and pushes the stretch to 3.
  const int at = ui.horizontalLayout->indexOf(ui.group);
  // Before the stretch that keeps the buttons right: one slot per widget.
  ui.horizontalLayout->insertWidget(at - 1, widget, 0, Qt::AlignVCenter);
  ui.horizontalLayout->update();
}

void CPanelCaptionBar::removeCaptionWidget(QWidget* widget) {
  if (!m_captionWidgets.removeOne(widget))
    return;
  // The widget is handed back without a parent and hidden, as setParent does; deleting it is left
  // to its owner.
  widget->setParent(nullptr);
  ui.horizontalLayout->removeWidget(widget);
}

void CPanelCaptionBar::removeAllCaptionWidget() {
  for (QWidget* widget : qAsConst(m_captionWidgets)) {
    widget->setParent(nullptr);
    // The exact class name is compared, so a subclass with its own meta-object would not be
    // deleted here.
    if (qstrcmp(widget->metaObject()->className(), "CZoCaptionBar") == 0)
      widget->deleteLater();
    // deleteLater waits for the event loop, so the pointer is still valid for this call.
    ui.horizontalLayout->removeWidget(widget);
  }
  m_captionWidgets.clear();
}

void CPanelCaptionBar::setCaptionWidgetsEnabled(bool enabled) {
  for (QWidget* widget : qAsConst(m_captionWidgets))
    widget->setEnabled(enabled);
}

void CPanelCaptionBar::setGroupButtonText(QString text) {
  // Text and image exclude each other: group "5" shows the number alone, an empty group shows the
  // image alone.
  ui.group->setText(text);
  if (text.isEmpty())
    ui.group->setImage(kGroupImage, QString(), QString(), QString());
  else
    ui.group->setImage(QString(), QString(), QString(), QString());
  update();
}

void CPanelCaptionBar::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  QWidget* frame = parentWidget();
  // The offset is taken in the coordinates of the frame's parent. A frame at (100, 50) pressed at
  // (130, 60) gives (30, 10).
  if (frame && frame->parentWidget())
    m_ptDrag = frame->parentWidget()->mapFromGlobal(globalPosOf(event)) - frame->pos();
}

void CPanelCaptionBar::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  auto* frame = qobject_cast<CPanelEditor*>(parentWidget());
  if (m_ptDrag.isNull() || !frame || !frame->parentWidget())
    return;
  const QPoint inPage = frame->parentWidget()->mapFromGlobal(globalPosOf(event));
  // How far the frame lags behind the pointer: with offset (30, 10) and the frame at (100, 50), a
  // pointer at (150, 60) gives (20, 0).
  const QPoint d = inPage - m_ptDrag - frame->pos();
  // The lag is measured from the frame's present place, so small movements add up until they pass
  // the threshold. With a distance of 10, (6, 4) does nothing and (7, 4) moves the frame.
  if (qAbs(d.x()) + qAbs(d.y()) <= QApplication::startDragDistance())
    return;
  const QPoint to = frame->dockablePos(frame->frameGeometry().translated(d));
  // A frame held by a snap keeps its old offset, so the lag goes on growing until the pointer has
  // pulled it free.
  if (to == frame->pos())
    return;
  frame->move(to);
  // Docking may put the frame elsewhere than the pointer asked, so the offset is taken anew. If
  // the frame lands at x 124 with the pointer at 150, the x offset becomes 26.
  m_ptDrag = inPage - frame->pos();
}

void CPanelCaptionBar::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  m_ptDrag = QPoint();
}

void CPanelCaptionBar::paintEvent(QPaintEvent*) {
  if (!m_bFrameEnabled)
    return;
  QPainter painter(this);
  if (OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance())
    skin->fillRect(painter, QRectF(0, 0, width(), height()), QStringLiteral("PanelCaption"));
}

// ---------------------------------------------------------------- group chooser

void Ui_CSelectGroupDlg::setupUi(QDialog* dialog) {
  dialog->setObjectName(QStringLiteral("CSelectGroupDlg"));
  dialog->resize(247, 90);
  dialog->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  dialog->setWindowTitle(QCoreApplication::translate("CSelectGroupDlg", "分组设置"));
  verticalLayout = new QVBoxLayout(dialog);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setSpacing(0);
  verticalLayout->setContentsMargins(0, 0, 0, 0);
  label = new QLabel(QCoreApplication::translate("CSelectGroupDlg", "分组编号"), dialog);
  label->setObjectName(QStringLiteral("label"));
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  label->setMinimumHeight(30);
  label->setIndent(16);
  verticalLayout->addWidget(label);
  gridLayout = new QGridLayout();
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  gridLayout->setSpacing(3);
  const QMargins m = gridLayout->contentsMargins();
  // Only the top margin is kept from the style.
  gridLayout->setContentsMargins(10, m.top(), 10, 10);
  verticalLayout->addLayout(gridLayout);
  for (int i = 0; i < 13; ++i) {
    auto* b = new CColorButton(dialog);
    const bool clear = i == 12;
    b->setObjectName(clear ? QStringLiteral("pushButton_clear")
                           : QStringLiteral("pushButton_%1").arg(i + 1));
    b->setText(clear ? QStringLiteral("/") : QString::number(i + 1));
    b->setFlat(true);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    b->setMaximumSize(20, 20);
    // Ten buttons to a row: i = 9 ("10") ends row 0, i = 10 ("11") starts row 1, and "/" lands in
    // row 1, column 2.
    gridLayout->addWidget(b, i / 10, i % 10);
    buttons.append(b);
  }
}

CSelectGroupDlg::CSelectGroupDlg(QWidget* parent) : QDialog(parent) {
  Qt::WindowFlags flags = windowFlags();
  flags &= ~(Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint |
             Qt::WindowMinimizeButtonHint | Qt::WindowSystemMenuHint);
  setWindowFlags(flags | Qt::FramelessWindowHint);
  ui.setupUi(this);
  for (CColorButton* b : qAsConst(ui.buttons)) {
    b->setShowText(true);
    b->setColor("TXT", "PanelClient", "PanelGroupBorder", "PanelGroupBack");
    connect(b, &QPushButton::clicked, this, &CSelectGroupDlg::groupButtonClicked);
  }
}

void CSelectGroupDlg::setGroup(QByteArray group) {
  // The text ends at the first NUL, so a group padded with NULs still matches its button; m_group
  // keeps the bytes as given.
  const QString text = QString::fromUtf8(group.constData(), qstrnlen(group.constData(), group.size()));
  for (CColorButton* b : qAsConst(ui.buttons)) {
    if (b->text() == text) {
      m_group = group;
      b->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  // An empty group, or one without a button such as "13", counts as no group, and the focus goes
  // to "/".
  m_group.clear();
  ui.buttons.last()->setFocus(Qt::OtherFocusReason);
}

void CSelectGroupDlg::groupButtonClicked() {
  // All buttons share this slot and are told apart by sender(), which is set only while a signal
  // is being delivered.
  auto* button = qobject_cast<QPushButton*>(sender());
  if (!button) {
    reject();
    return;
  }
  if (button->text() == QLatin1String("/"))
    m_group.clear();
  else
    m_group = button->text().toUtf8();
  accept();
}

void CSelectGroupDlg::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // The visibility test matters after accept(): the dialog is already hidden when it loses
  // activation, and a reject must not follow the accepted choice.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
    reject();
}
