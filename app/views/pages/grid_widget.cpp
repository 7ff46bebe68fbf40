/*
 * Builds the template tiles and lays them out in a scrolling grid. CGridWidget keeps the tiles in
 * a list, and whatever changes the list, the tile size or its own size ends in relayout, which
 * positions them by hand and sizes the scrolled background to fit. A tile turns mouse input and
 * caption buttons into signals carrying its current label, and leaves the action to the receiver.
 * Hovering shows the caption and a focus frame. Label lookups cast list entries to CGridItem
 * unchecked, so a grid searched by label must hold nothing else.
 */
#include "app/views/pages/grid_widget.h"

#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QSet>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "app/views/pages/page_files.h"
#include "common/dialogs/image_button.h"
#include "skin/skin.h"

void Ui_CGridItem::setupUi(QWidget* item) {
  if (item->objectName().isEmpty())
    item->setObjectName(QStringLiteral("CGridItem"));
  item->resize(177, 121);
  // A fixed policy binds layouts only; the grid sets tile geometry directly, so the size above is
  // just a starting value.
  item->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  verticalLayout = new QVBoxLayout(item);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setSpacing(0);
  verticalLayout->setContentsMargins(6, 6, 6, 6);
  horizontalLayout = new QHBoxLayout();
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  horizontalLayout->setSpacing(0);
  horizontalLayout->setContentsMargins(19, 9, 19, 4);
  icon = new CImageButton(item);
  icon->setObjectName(QStringLiteral("icon"));
  icon->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  horizontalLayout->addWidget(icon);
  verticalLayout->addLayout(horizontalLayout);
  text = new QLabel(item);
  text->setObjectName(QStringLiteral("text"));
  text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  text->setAlignment(Qt::AlignCenter);
  verticalLayout->addWidget(text);
}

void Ui_CTemplateCaption::setupUi(QWidget* caption) {
  caption->setObjectName(QStringLiteral("CTemplateCaption"));
  caption->setWindowTitle(QStringLiteral("Form"));
  caption->resize(132, 40);
  // Together with the maximum below this pins the height to 40 and leaves the width free.
  caption->setMinimumHeight(40);
  caption->setMaximumSize(16777215, 40);
  gridLayout = new QGridLayout(caption);
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  const QMargins m = gridLayout->contentsMargins();
  // Dropping the vertical margins leaves the whole 40 pixels of height for the 30 pixel buttons.
  gridLayout->setContentsMargins(m.left(), 0, m.right(), 0);
  horizontalLayout = new QHBoxLayout();
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  horizontalLayout->setSizeConstraint(QLayout::SetMaximumSize);
  auto button = [caption](const char* name) {
    auto* b = new CImageButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedSize(30, 30);
    return b;
  };
  deleteBtn = button("deleteBtn");
  horizontalLayout->addWidget(deleteBtn);
  // The expanding spacer keeps delete at the left edge and pushes export and edit to the right.
  horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  exportBtn = button("exportBtn");
  horizontalLayout->addWidget(exportBtn);
  editBtn = button("editBtn");
  horizontalLayout->addWidget(editBtn);
  gridLayout->addLayout(horizontalLayout, 0, 0);
}

// ---------------------------------------------------------------- caption

CTemplateCaption::CTemplateCaption(QWidget* parent) : QWidget(parent), ui(new Ui_CTemplateCaption) {
  ui->setupUi(this);
  // The tips are only marked for translation in the table; tr looks them up in the loop.
  const struct {
    CImageButton* button;
    const char* image;
    const char* tip;
  } buttons[] = {{ui->deleteBtn, "TemplateDelete", QT_TR_NOOP("删除")},
                 {ui->exportBtn, "TemplateExport", QT_TR_NOOP("导出")},
                 {ui->editBtn, "TemplateEdit", QT_TR_NOOP("编辑")}};
  for (const auto& b : buttons) {
    b.button->setImage(QString::fromLatin1(b.image), QString(), QString(), QString());
    b.button->setToolTip(tr(b.tip));
    b.button->setTextColor(QString(), QStringLiteral("TemplateBG"));
    b.button->setAlpha(0.6);
  }
}

// Frees just the struct of pointers; the buttons and layouts are children of the caption and go
// with it.
CTemplateCaption::~CTemplateCaption() { delete ui; }

CImageButton* CTemplateCaption::getDeleteBtn() const { return ui->deleteBtn; }
CImageButton* CTemplateCaption::getEditBtn() const { return ui->editBtn; }
CImageButton* CTemplateCaption::getExportBtn() const { return ui->exportBtn; }

// ---------------------------------------------------------------- tile

CGridItem::CGridItem(QString icon, QString label, QString tip, bool userFile, bool editable)
    : m_label(std::move(label)) {
  ui.setupUi(this);
  if (userFile) {
    // A name from page JSON: only a bare file name of the user folder.
    const QString path = orvex::pages::userFilePath(icon);
    ui.icon->setImageFile(path, QString(), QString(), QString());
  } else {
    ui.icon->setImage(icon, QString(), QString(), QString());
  }
  ui.text->setText(m_label);
  setToolTip(tip);
  setAttribute(Qt::WA_MouseTracking);
  if (editable) {
    // The caption is in no layout: it floats over the picture, and resizeEvent places it.
    m_pCaption = new CTemplateCaption(this);
    m_pCaption->hide();
    connect(m_pCaption->getDeleteBtn(), &QPushButton::clicked, this, &CGridItem::handleDelete);
    connect(m_pCaption->getEditBtn(), &QPushButton::clicked, this, &CGridItem::handleEdit);
    connect(m_pCaption->getExportBtn(), &QPushButton::clicked, this, &CGridItem::handleExport);
  }
  // The picture button receives its own mouse events, so its click is passed on here; clicks
  // beside it reach the tile through mouseReleaseEvent. Receivers see one signal for both.
  connect(ui.icon, &QPushButton::clicked, this, &CGridItem::clicked);
}

CGridItem::~CGridItem() = default;

void CGridItem::setLabel(QString label) {
  m_label = std::move(label);
  ui.text->setText(m_label);
}

CImageButton* CGridItem::iconButton() const { return ui.icon; }

QString CGridItem::text() const { return ui.text->text(); }

void CGridItem::showCloseBtn() {
  // A tile of 80 pixels or less never shows the bar, which would cover y 10 to 50 of it. raise
  // keeps the bar above the picture button, so its buttons get the clicks.
  if (m_pCaption && m_pCaption->isHidden() && height() > 80) {
    m_pCaption->show();
    m_pCaption->raise();
  }
}

void CGridItem::hideCloseBtn() {
  if (m_pCaption)
    m_pCaption->hide();
}

// The label is read when the button is clicked, so after setLabel the receiver gets the new key.
void CGridItem::handleDelete() { emit onDeleteClicked(m_label, this); }
void CGridItem::handleEdit() { emit onEditClicked(m_label, this); }
void CGridItem::handleExport() { emit onExportClicked(m_label, this); }

void CGridItem::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  m_bPressed = true;
}

void CGridItem::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (m_bPressed) {
    // Cleared before the signal, since a slot may take this tile down; nothing of the tile is used
    // after the emit.
    m_bPressed = false;
    emit clicked();
  }
}

void CGridItem::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  update();
}

void CGridItem::enterEvent(QEvent* event) {
  QWidget::enterEvent(event);
  showCloseBtn();
  update();
}

void CGridItem::leaveEvent(QEvent* event) {
  // Qt sends no leave event when the cursor moves onto a child, so the bar stays up while its
  // buttons are used.
  QWidget::leaveEvent(event);
  hideCloseBtn();
  update();
}

void CGridItem::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (m_pCaption)
    m_pCaption->setGeometry(10, 10, width() - 20, 40);
}

void CGridItem::paintEvent(QPaintEvent*) {
  // The hover state is taken from the cursor at paint time rather than stored, so the enter, leave
  // and move handlers must call update to draw or clear the frame.
  if (!rect().contains(mapFromGlobal(QCursor::pos())))
    return;
  QPainter painter(this);
  if (OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance())
    skin->drawRect(painter, QRectF(0, 0, width() - 1, height() - 1), QStringLiteral("PanelFocus"),
                   Qt::SolidLine, 1.0);
}

// ---------------------------------------------------------------- grid

// The scrolled widget paints the skin's frame background behind the tiles.
CGridWidget::CGridWidget(QWidget* parent) : QScrollArea(parent), m_pContainer(new CGridCentral(this)) {
  // The scroll area does not resize its widget by default, so the container's size is set here and
  // later by relayout.
  m_pContainer->setFixedSize(size());
  setWidget(m_pContainer);
  // Hidden bars take no width, so relayout can count columns over the full grid width; the wheel
  // still scrolls.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::NoFrame);
}

void CGridWidget::addWidget(QWidget* widget) { addWidgets({widget}); }

void CGridWidget::addWidgets(const QList<QWidget*>& widgets) {
  // The set also grows inside the loop, so a tile listed twice in one call is added once.
  QSet<QWidget*> shown(m_items.cbegin(), m_items.cend());
  for (QWidget* widget : widgets) {
    if (!widget || shown.contains(widget))
      continue;
    shown.insert(widget);
    widget->setParent(m_pContainer);
    // Needed because setParent hides the widget.
    widget->show();
    m_items.append(widget);
  }
  relayout();
}

namespace {

// A tile taken out: off the grid and closed at once, deleted from the event loop.
void dropTile(QWidget* tile) {
  // Without a parent the tile no longer dies with the grid; deleteLater frees it. The delay
  // matters when the tile is the sender of the signal being handled.
  tile->setParent(nullptr);
  tile->close();
  tile->deleteLater();
}

}  // namespace

void CGridWidget::removeWidget(QWidget* widget) {
  // A widget that is not in this grid is neither closed nor deleted.
  if (!m_items.removeOne(widget))
    return;
  dropTile(widget);
  relayout();
}

void CGridWidget::removeWidget(QString label) {
  if (CGridItem* item = getItemByLabel(label))
    removeWidget(item);
}

CGridItem* CGridWidget::getItemByLabel(QString label) const {
  for (int i = m_items.size() - 1; i >= 0; --i) {
    auto* item = static_cast<CGridItem*>(m_items.at(i));
    if (item->getLabel() == label)
      return item;
  }
  return nullptr;
}

void CGridWidget::renameWidget(QString oldLabel, QString newLabel) {
  if (CGridItem* item = getItemByLabel(oldLabel))
    item->setLabel(newLabel);
}

void CGridWidget::removeAll() {
  for (QWidget* widget : qAsConst(m_items))
    dropTile(widget);
  // Must precede relayout, which would otherwise position the dropped tiles again.
  m_items.clear();
  relayout();
}

void CGridWidget::setItemSize(QSize size) {
  m_itemSize = size;
  relayout();
}

// Tile k goes to column k % columns and row k / columns. Seven tiles of 240 x 160 in a grid 800
// wide give 3 columns and (7 + 2) / 3 = 3 rows; tile 4 lands at (240, 160), and the container
// becomes 480 high or as high as the grid, if that is more. Until setItemSize is called the size
// is -1 x -1 and no tile is placed.
void CGridWidget::relayout() {
  const int W = width(), H = height();
  const int w = m_itemSize.width(), h = m_itemSize.height(), n = m_items.size();
  int height = H;
  if (w > 0 && h > 0 && n > 0) {
    // A grid narrower than one tile still gets one column, which also keeps the divisions below
    // from dividing by zero.
    const int columns = W < w ? 1 : W / w;
    const int rows = (n + columns - 1) / columns;
    for (int k = 0; k < n; ++k)
      m_items.at(k)->setGeometry((k % columns) * w, (k / columns) * h, w, h);
    // Never lower than the grid, so the background fills the view under a few tiles.
    height = qMax(H, rows * h);
  }
  m_pContainer->setFixedSize(W, height);
  m_pContainer->show();
  update();
}

void CGridWidget::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  // The column count depends on the width, so the tiles are wrapped anew.
  relayout();
}

// ---------------------------------------------------------------- background

CGridCentral::CGridCentral(QWidget* parent) : QWidget(parent) {}

void CGridCentral::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Without a skin nothing is painted and the tiles sit on the plain widget background.
  if (OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance())
    skin->fillRect(painter, QRectF(0, 0, width(), height()), QStringLiteral("FrameClient"));
}
