/*
 * Builds and runs one page, which shows either the template gallery or a scrolling surface of
 * panel frames. createWidget() turns an item into a frame, for load() as well as for single
 * additions, and drops the gallery first. editors() then supplies the frames on which saving,
 * mouse handling, stock following and trade locking work. The focus frame, set by mouse handling,
 * decides which frames a followed stock reaches. configure() is the reverse of load(), and save()
 * passes its result to the template store.
 */
#include "app/views/pages/layout_edit_widget.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QUuid>

#include "app/views/pages/custom_widget.h"
#include "app/views/pages/layout_edit_view.h"
#include "app/views/pages/page_files.h"
#include "app/views/pages/page_scheme.h"
#include "app/views/pages/panel_editor.h"
#include "app/views/pages/template_manager.h"
#include "app/views/view_container.h"
#include "common/dialogs/message_box.h"
#include "common/platform/user_file.h"
#include "quote/services/context/panel_json.h"
#include "quote/facade/widgets/main_helpers.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/input_name.h"
#include "skin/skin.h"

namespace {

constexpr int kGalleryInset = 50;
constexpr int kMaxLabel = 10;
const QSize kThumbnail(400, 220);

QString pageTr(const char* text) { return QCoreApplication::translate("CLayoutEditWidget", text); }

}  // namespace

void Ui_CLayoutEditWidget::setupUi(QWidget* page) {
  page->resize(838, 912);
  horizontalLayout = new QHBoxLayout(page);
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  horizontalLayout->setSpacing(0);
  horizontalLayout->setContentsMargins(0, 0, 0, 0);
  scrollArea = new QScrollArea(page);
  scrollArea->setObjectName(QStringLiteral("scrollArea"));
  scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The scroll area leaves the size of the surface alone, so adjustCentralWidget() has to set it.
  scrollArea->setWidgetResizable(false);
  scrollAreaWidgetContents = new QWidget();
  scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
  scrollAreaWidgetContents->setGeometry(0, 0, 836, 910);
  // The scroll area takes ownership of the surface, which was created without a parent.
  scrollArea->setWidget(scrollAreaWidgetContents);
  horizontalLayout->addWidget(scrollArea);
}

// Leaves the page with neither gallery nor frames, a state in which created() is already true; the
// caller goes on with createCustom() or load().
CLayoutEditWidget::CLayoutEditWidget(QByteArray screenGroup, CViewContainer* container)
    : m_pContainer(container),
      m_screenGroup(std::move(screenGroup)),
      m_identity(QUuid::createUuid().toByteArray()) {
  ui.setupUi(this);
  ui.scrollArea->setFrameShape(QFrame::NoFrame);
  setWindowTitle(pageTr("自定义"));
  m_endPoint.connect(QCoreApplication::applicationDirPath());
}

CLayoutEditWidget::~CLayoutEditWidget() {
  m_endPoint.disconnect();
  if (m_pContainer)
    m_pContainer->closeIt(this);
}

QList<CPanelEditor*> CLayoutEditWidget::editors() const {
  QList<CPanelEditor*> out;
  // A closed frame waits for its deletion hidden; it is no longer on the page.
  for (CPanelEditor* e : ui.scrollAreaWidgetContents->findChildren<CPanelEditor*>(
           QString(), Qt::FindDirectChildrenOnly))
    if (!e->isHidden())
      out.append(e);
  return out;
}

void CLayoutEditWidget::setFocusEditor(CPanelEditor* editor) {
  if (editor == m_pFocusEditor)
    return;
  CPanelEditor* previous = m_pFocusEditor;
  // Stored before raise() and setFocus(), so a nested call for the same frame ends at the test
  // above. The pointer is a QPointer and turns null by itself when the frame is deleted.
  m_pFocusEditor = editor;
  if (editor) {
    editor->raise();
    // Keyboard focus matters beyond the frame: the view's preEvent() starts its search for a key
    // handler at the focused widget.
    editor->setFocus(Qt::OtherFocusReason);
    editor->update();
  }
  if (previous)
    previous->update();
  update();
}

// ---------------------------------------------------------------- gallery

QRect CLayoutEditWidget::galleryRect() const {
  // For a page of 838 x 912 this gives 738 x 812 at (50, 50).
  return rect().adjusted(kGalleryInset, kGalleryInset, -kGalleryInset, -kGalleryInset);
}

void CLayoutEditWidget::createCustom() {
  // A second call keeps the gallery that is already there.
  if (m_pCustomWidget)
    return;
  m_pCustomWidget = new CCustomWidget(this);
  m_pCustomWidget->setGeometry(galleryRect());
  m_pCustomWidget->load();
  m_pCustomWidget->show();
  ui.scrollArea->hide();
}

void CLayoutEditWidget::dropGallery() {
  if (m_pCustomWidget) {
    m_pCustomWidget->close();
    // Deletion is deferred because the call may come from inside the gallery, while the user is
    // picking an entry. Clearing the pointer at once makes created() true from here on.
    m_pCustomWidget->deleteLater();
    m_pCustomWidget = nullptr;
  }
  // Shown before the adjustment, which does nothing while the scroll area is hidden.
  ui.scrollArea->show();
  adjustCentralWidget();
}

void CLayoutEditWidget::closeCustom() { dropGallery(); }

void CLayoutEditWidget::createEmpty() {
  dropGallery();
  // Marks the page as changed although it has no frames yet; save() still refuses it until one is
  // added.
  m_bChanged = true;
  if (!m_sLabel.isEmpty()) {
    m_sLabel.clear();
    m_sIcon.clear();
    setWindowTitle(pageTr("自定义"));
  }
  // The view is found by climbing because the stack becomes the page's parent. A page opened alone
  // finds none, and no tool box appears.
  for (QObject* p = this; p; p = p->parent()) {
    if (auto* view = qobject_cast<CLayoutEditView*>(p)) {
      view->showToolBox(true, true);
      break;
    }
  }
}

void CLayoutEditWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The gallery is in no layout, so it has to follow the page size here.
  if (m_pCustomWidget)
    m_pCustomWidget->setGeometry(galleryRect());
}

// ---------------------------------------------------------------- frames

CPanelEditor* CLayoutEditWidget::createWidget(QJsonObject item, bool newPosition) {
  if (m_pCustomWidget)
    dropGallery();
  m_bChanged = true;
  auto* editor = new CPanelEditor(this, ui.scrollAreaWidgetContents);
  editor->setAttribute(Qt::WA_DeleteOnClose);
  if (!editor->createWidget(item)) {
    // The frame was not shown yet, so it can be deleted directly. The caller gets null, and the
    // scheme is not saved.
    delete editor;
    qWarning("create panel fail");
    return nullptr;
  }
  // load() passes false: its frames are not cascaded and do not take over the page's stock.
  if (newPosition) {
    setNewPosition(editor);
    startOnPageStock(editor, item);
  }
  // Shown before saving, because editors() skips hidden frames and a configure() call made earlier
  // would miss this one.
  editor->show();
  orvex::pages::saveCurrentScheme();
  qDebug("create panel success");
  return editor;
}

void CLayoutEditWidget::setNewPosition(QWidget* widget) {
  // Frames cascade in steps of 20: (0, 0), (20, 20) and so on to (100, 100). The next y would be
  // 120, so it returns to 0 while x goes on, and the seventh frame lands at (120, 0).
  widget->move(m_ptNewPos);
  m_ptNewPos.rx() += 20;
  m_ptNewPos.ry() += 20;
  if (m_ptNewPos.y() > 100)
    m_ptNewPos.setY(0);
}

void CLayoutEditWidget::adjustCentralWidget() {
  // Tests for the explicit hide made by createCustom(), so a page that is loaded before it is on
  // screen is still adjusted.
  if (ui.scrollArea->isHidden())
    return;
  QWidget* surface = ui.scrollAreaWidgetContents;
  QRect bounds = surface->childrenRect();
  // Leaves 10 pixels to the right of and below the outermost frames; without frames the rectangle
  // is null and the surface just fills the viewport.
  if (!bounds.isNull())
    bounds.adjust(0, 0, 10, 10);
  const QRect visible(QPoint(0, 0), ui.scrollArea->viewport()->size());
  // The union keeps the surface at least as large as the viewport. A 300 x 200 frame at (700, 0)
  // in a viewport of 836 x 910 gives a surface of 700 + 300 + 10 = 1010 by 910.
  const QSize size = bounds.united(visible).size();
  if (size != surface->size())
    surface->resize(size);
}

// ---------------------------------------------------------------- page JSON

void CLayoutEditWidget::load(QJsonObject page) {
  const QString label = page.value(QStringLiteral("label")).toString();
  // A label without a translation comes back unchanged, so names typed by users pass through. The
  // translated text is what configure() later writes.
  m_sLabel = label.isEmpty() ? label : pageTr(label.toUtf8().constData());
  const QString icon = page.value(QStringLiteral("icon")).toString();
  // Shared page JSON names files: only a bare name of the user folder.
  m_sIcon = orvex::pages::isBareFileName(icon) ? icon : QString();
  if (!m_sLabel.isEmpty())
    setWindowTitle(m_sLabel);
  // The flag stays false for the whole loop, in which createWidget() calls saveCurrentScheme() for
  // each frame it builds.
  orvex::pages::setCurrentSchemeSaved(false);
  for (const QJsonValue item : page.value(QStringLiteral("items")).toArray())
    createWidget(item.toObject(), false);
  orvex::pages::setCurrentSchemeSaved(true);
  adjustCentralWidget();
  update();
}

QJsonObject CLayoutEditWidget::configure() const {
  QJsonArray items;
  // Qt moves a raised widget to the end of its parent's child list, so items are written from
  // bottom to top and load() rebuilds the same stacking.
  for (CPanelEditor* editor : editors())
    items.append(editor->configure());
  return {{QStringLiteral("icon"), m_sIcon},
          {QStringLiteral("label"), m_sLabel},
          {QStringLiteral("items"), items}};
}

void CLayoutEditWidget::saveCurrentImage() {
  // A usable name is kept, so saving again overwrites the same thumbnail. Otherwise the identity
  // becomes the name, and configure() writes it from then on.
  if (!orvex::pages::isBareFileName(m_sIcon))
    m_sIcon = QString::fromUtf8(m_identity);
  const QString path = orvex::pages::userFilePath(m_sIcon);
  if (path.isEmpty())
    return;
  // The surface is stretched to the thumbnail size without keeping its proportions.
  QPixmap image = ui.scrollAreaWidgetContents->grab().scaled(kThumbnail, Qt::IgnoreAspectRatio,
                                                             Qt::FastTransformation);
  {
    // The inner block ends the painter before the pixmap is encoded.
    QPainter painter(&image);
    if (OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance())
      skin->drawRect(painter, QRectF(0, 0, kThumbnail.width() - 1, kThumbnail.height() - 1),
                     QStringLiteral("PopupBorder"), Qt::SolidLine, 1);
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  orvex::platform::UserFileOptions thumbnail;
  thumbnail.durable = false;  // drawn again at the next save
  QString error;
  // A failure is only logged; the template can still be saved without its picture.
  if (!image.save(&buffer, "png") || !orvex::platform::writeUserFile(path, png, &error, thumbnail))
    qWarning().noquote() << "page thumbnail" << path << "not written:" << error;
}

bool CLayoutEditWidget::save() {
  if (editors().isEmpty()) {
    CMessageBox::message(this, QMessageBox::Warning, pageTr("不允许保存空模板！"), pageTr("模板"));
    return false;
  }
  // Comes before configure(), so the stored template names the thumbnail. It runs even if the
  // dialog is then cancelled, and the next save uses the same file name again.
  saveCurrentImage();
  Orvex::CInputName dialog(nullptr);
  dialog.InitDlg(pageTr("保存为模板"), pageTr("模板名称"), m_sLabel);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  const QString name = dialog.inputText();
  if (name.isEmpty()) {
    CMessageBox::message(this, QMessageBox::Warning, pageTr("模板名称不允许为空！"), pageTr("模板"));
    return false;
  }
  // length() counts UTF-16 units: 10 are accepted, 11 refused.
  if (name.length() > kMaxLabel) {
    CMessageBox::message(this, QMessageBox::Warning, pageTr("模板名长度不正确，请限制在1-10个字符！"),
                         pageTr("模板"));
    return false;
  }
  CTemplateManager* store = CTemplateManager::getInstance();
  // The page's own name also counts as existing, so saving under it again asks for confirmation.
  if (store->existLabel(name) &&
      CMessageBox::question(this, QMessageBox::Warning,
                            pageTr("方案 %1 已存在，确认覆盖吗？").arg(name)) != QMessageBox::Yes)
    return false;
  // The page takes the name only once the template is stored.
  const QString previous = m_sLabel;
  // Set before the call because configure() reads the label from the page; a failed store puts the
  // old one back.
  m_sLabel = name;
  if (!store->addTemplate(configure())) {
    m_sLabel = previous;
    CMessageBox::message(this, QMessageBox::Warning, pageTr("模板保存失败：%1").arg(store->lastError()),
                         pageTr("模板"));
    return false;
  }
  // The title change also renames the tab, through the connection made in the view's
  // createPanel().
  setWindowTitle(name);
  return true;
}

// ---------------------------------------------------------------- mouse

bool CLayoutEditWidget::handleMouseEvent(QObject* watched, QMouseEvent* event) {
  const QPoint p = mapFromGlobal(event->screenPos().toPoint());
  const QList<CPanelEditor*> frames = editors();
  if (!rect().contains(p)) {
    // The pointer has left the page, so frames drop their mouse state, and the event goes on to
    // others.
    for (CPanelEditor* e : frames)
      e->resetStatus();
    return false;
  }
  if (event->type() == QEvent::MouseButtonPress) {
    CPanelEditor* editor = nullptr;
    // childAt() gives the innermost widget, often one inside a panel, so the climb looks for the
    // frame around it. A press beside the frames finds none and clears the focus frame.
    for (QWidget* w = childAt(p); w && w != this; w = w->parentWidget()) {
      if ((editor = qobject_cast<CPanelEditor*>(w)))
        break;
    }
    setFocusEditor(editor);
    if (editor)
      editor->handleMouseEvent(watched, event);
    // A press is not consumed, so the widget under the pointer still receives it.
    return false;
  }
  // Other events go to the frames in turn until one uses it; that frame gets the focus and the
  // event stops here.
  for (CPanelEditor* e : frames) {
    if (e->handleMouseEvent(watched, event)) {
      setFocusEditor(e);
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- stock

QList<CPanelEditor*> CLayoutEditWidget::stockTargets() const {
  const QList<CPanelEditor*> frames = editors();
  CPanelEditor* focus = m_pFocusEditor;
  // A closed frame awaiting deletion can still be the focus frame but is no longer in the list,
  // and then counts as no focus.
  if (!focus || !frames.contains(focus))
    return frames;
  if (focus->group().isEmpty())
    return {focus};
  // With A and B in group "1", C in group "2" and the focus on A, the result is A and B.
  QList<CPanelEditor*> out;
  for (CPanelEditor* e : frames)
    if (e->group() == focus->group())
      out.append(e);
  return out;
}

int CLayoutEditWidget::followStock(const QJsonObject& stock) {
  Orvex::COrvexGlobal& context = orvex::pages::panelContext();
  Orvex::tagCodeWithMultiNames chosen;
  Orvex::ParseStock(context, stock, chosen);
  // Checked before anything is stored, so an unknown stock leaves the page, the visited stock and
  // the scheme untouched.
  if (chosen.nkey == context.invalidStock().nkey)
    return 0;
  // Rebuilt from the parsed stock, so other keys of the wizard's result are not kept. It is stored
  // even if no panel shows it, for quote frames added later.
  m_stock = Orvex::BuildStock(chosen);
  int shown = 0;
  for (CPanelEditor* e : stockTargets())
    shown += e->showStock(m_stock);
  Orvex::VisitStock(context, chosen);
  qInfo().noquote() << QStringLiteral("page stock:setcode=%1,code=%2,panels=%3")
                           .arg(chosen.setcode)
                           .arg(QString::fromUtf8(chosen.code))
                           .arg(shown);
  orvex::pages::saveCurrentScheme();
  return shown;
}

// A quote panel from the tool box starts on the page's stock (the visited
// one before the page followed any), unless its item names one.
void CLayoutEditWidget::startOnPageStock(CPanelEditor* editor, const QJsonObject& item) const {
  const Orvex::PanelAttibutes given =
      Orvex::ParsePanelAttibutes(item.value(QStringLiteral("attributes")).toArray());
  // A stock named by the item wins over the page's.
  if (given.contains(Orvex::kAttributeStock))
    return;
  Orvex::COrvexGlobal& context = orvex::pages::panelContext();
  const Orvex::tagCodeWithMultiNames& visited = Orvex::CurrentVisitStock(context);
  if (!m_stock.isEmpty())
    editor->showStock(m_stock);
  else if (visited.nkey != context.invalidStock().nkey)
    editor->showStock(Orvex::BuildStock(visited));
}

// ---------------------------------------------------------------- trade

void CLayoutEditWidget::lockAllTrade() {
  for (CPanelEditor* e : editors())
    e->lockTrade();
}

void CLayoutEditWidget::unlockAllTrade() {
  for (CPanelEditor* e : editors())
    e->unlockTrade();
}

void CLayoutEditWidget::showUnlockDialog() {
  const QByteArray message =
      QJsonDocument(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("showTrade")}})
          .toJson(QJsonDocument::Compact);
  // The page opens no dialog itself; it sends the request over the bus to its screen group.
  m_endPoint.sendMessage(m_screenGroup, "Trade", message);
}
