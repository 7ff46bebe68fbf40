/*
 * Runs a tabbed set of user pages in which the tab bar and the page stack are two lists kept in
 * step by index. createPanel(), tabClosed() and closeAll() change both lists, and
 * tabSelectChanged() brings the stack and the tool box to the selected tab. load() and configure()
 * turn the set from and to JSON. A key press goes to the focused panel first; text left over feeds
 * the keyboard wizard, whose choice comes back through keyguyFinished(). m_bShowToolbox records
 * whether the tool box is wanted, which can differ from whether it is visible.
 */
#include "app/views/pages/layout_edit_view.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QJsonArray>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "app/views/pages/layout_edit_widget.h"
#include "app/views/pages/page_files.h"
#include "app/views/pages/panel_tool_box.h"
#include "app/views/view_container.h"
#include "common/dialogs/image_button.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/widgets/main_helpers.h"
#include "quote/services/keyguy/key_guy_dialog.h"

namespace {

// The context must stay equal to the one given to QT_TRANSLATE_NOOP in setupUi(), or those tips
// fall back to their source text.
QString viewTr(const char* text) { return QCoreApplication::translate("CLayoutEditView", text); }

// tip is untranslated source text and is translated here, so callers mark the literal with
// QT_TRANSLATE_NOOP for the extraction tool. The parent owns the button.
CImageButton* toolButton(QWidget* parent, const char* name, const char* tip) {
  auto* b = new CImageButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setFixedSize(18, 18);
  b->setFocusPolicy(Qt::ClickFocus);
  b->setFlat(true);
  b->setToolTip(viewTr(tip));
  return b;
}

}  // namespace

void Ui_CLayoutEditView::setupUi(QWidget* view) {
  view->setWindowTitle(viewTr("自定义面板"));
  view->resize(1495, 1009);
  verticalLayout = new QVBoxLayout(view);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setSpacing(0);
  verticalLayout->setContentsMargins(0, 0, 0, 0);
  horizontalLayout = new QHBoxLayout();
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  horizontalLayout->setSpacing(0);
  frame = new QFrame(view);
  frame->setObjectName(QStringLiteral("frame"));
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setProperty("hasBackground", true);
  frame_layout = new QHBoxLayout(frame);
  frame_layout->setObjectName(QStringLiteral("frame_layout"));
  frame_layout->setSpacing(20);
  frame_layout->setContentsMargins(15, 0, 15, 0);
  save = toolButton(frame, "save", QT_TRANSLATE_NOOP("CLayoutEditView", "保存为模板"));
  // This tip lasts only until the constructor calls innerShowToolbox(false), which sets the one
  // for a hidden tool box.
  toolbox = toolButton(frame, "toolbox", QT_TRANSLATE_NOOP("CLayoutEditView", "隐藏工具箱"));
  toolbox->setCheckable(true);
  add = toolButton(frame, "add", QT_TRANSLATE_NOOP("CLayoutEditView", "新建面板页签"));
  frame_layout->addWidget(save);
  frame_layout->addWidget(toolbox);
  frame_layout->addWidget(add);
  horizontalLayout->addWidget(frame);
  tab = new QTabBar(view);
  tab->setObjectName(QStringLiteral("tab"));
  // Expanding gives the tab bar the width that the button frame leaves over.
  tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  tab->setProperty("hasBorder", true);
  tab->setProperty("drawSelectBack", true);
  horizontalLayout->addWidget(tab);
  verticalLayout->addLayout(horizontalLayout);
  centralWidget = new QStackedWidget(view);
  centralWidget->setObjectName(QStringLiteral("centralWidget"));
  centralWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  centralWidget->setFrameShape(QFrame::StyledPanel);
  centralWidget->setProperty("hasBackground", true);
  verticalLayout->addWidget(centralWidget);
}

CLayoutEditView::CLayoutEditView(CViewContainer* container, QWidget* parent)
    : QWidget(parent), m_pContainer(container) {
  ui.setupUi(this);
  ui.save->setImage(QStringLiteral("PanelSaveNormal"), QStringLiteral("PanelSaveNormal"),
                    QStringLiteral("PanelSaveSelect"), QString());
  ui.toolbox->setImage(QStringLiteral("PanelToolboxNormal"), QStringLiteral("PanelToolboxNormal"),
                       QStringLiteral("PanelToolboxSelect"), QString());
  ui.add->setImage(QStringLiteral("PanelNewNormal"), QStringLiteral("PanelNewNormal"),
                   QStringLiteral("PanelNewSelect"), QString());
  connect(ui.save, &QPushButton::clicked, this, &CLayoutEditView::saveCurrent);
  connect(ui.toolbox, &QPushButton::clicked, this, &CLayoutEditView::toggleShowToolbox);
  connect(ui.add, &QPushButton::clicked, this, [this] { createPanel(QJsonObject()); });
  ui.tab->setDrawBase(true);
  ui.tab->setTabsClosable(true);
  ui.tab->setDocumentMode(true);
  ui.tab->setProperty("hasBackground", true);
  // No tab exists yet, so this does not fire before m_pToolBox is set. A page added earlier than
  // that would make tabSelectChanged() use a null tool box.
  connect(ui.tab, &QTabBar::currentChanged, this, &CLayoutEditView::tabSelectChanged);
  connect(ui.tab, &QTabBar::tabCloseRequested, this, &CLayoutEditView::tabClosed);
  m_pToolBox = new CPanelToolBox(this);
  m_pToolBox->setAttribute(Qt::WA_MacAlwaysShowToolWindow);
  m_pToolBox->loadToolbox();
  connect(m_pToolBox, &QDialog::finished, this, &CLayoutEditView::toolboxClosed);
  m_pKeyGuy = new Orvex::CKeyGuyDialog(orvex::pages::panelContext(), this);
  connect(m_pKeyGuy, &Orvex::CKeyGuyDialog::keyguyFinished, this, &CLayoutEditView::keyguyFinished);
  m_bShowToolbox = false;
  innerShowToolbox(false);
}

CLayoutEditView::~CLayoutEditView() {
  // Both are children of the view and would be deleted with it; doing it here makes them go before
  // the pages and before the container is told.
  delete m_pToolBox;
  m_pToolBox = nullptr;
  delete m_pKeyGuy;
  m_pKeyGuy = nullptr;
  if (m_pContainer)
    m_pContainer->closeIt(this);
}

// Null while the stack is empty, as before the first load, so callers that can run then must
// check.
CLayoutEditWidget* CLayoutEditView::currentPage() const {
  return qobject_cast<CLayoutEditWidget*>(ui.centralWidget->currentWidget());
}

// ---------------------------------------------------------------- pages

void CLayoutEditView::createPanel(QJsonObject json) {
  // An empty object asks for a page with the template gallery, anything else is page JSON. The
  // page is filled before it gets its tab, so addTab() below already reads the loaded title.
  const QByteArray group = m_pContainer ? m_pContainer->screenGroup() : QByteArray();
  auto* page = new CLayoutEditWidget(group, nullptr);
  if (json.isEmpty())
    page->createCustom();
  else
    page->load(json);
  // The stack grows before the tab bar: adding the first tab emits currentChanged at once, and
  // tabSelectChanged() ignores an index the stack does not have.
  ui.centralWidget->addWidget(page);
  const int index = ui.tab->addTab(page->windowTitle());
  // The index is looked up at each change because closing an earlier tab shifts it: a page added
  // at 2 sits at 1 once tab 0 is gone. A page already out of the stack gives -1 and is skipped.
  connect(page, &QWidget::windowTitleChanged, this, [this, page](const QString& title) {
    const int at = ui.centralWidget->indexOf(page);
    if (at >= 0)
      ui.tab->setTabText(at, title);
  });
  ui.tab->setCurrentIndex(index);
  // A first tab is already current: show it all the same.
  tabSelectChanged(ui.tab->currentIndex());
  // Returns the tool box to the wanted state, which a call to showToolBox() may have overridden
  // for a while.
  innerShowToolbox(m_bShowToolbox);
}

void CLayoutEditView::tabSelectChanged(int index) {
  // The tab bar reports -1 when its last tab goes; stack and tool box then stay as they are and
  // the caller deals with them.
  if (index < 0 || index >= ui.centralWidget->count())
    return;
  ui.centralWidget->setCurrentIndex(index);
  m_pToolBox->setRelatePanel(currentPage());
}

void CLayoutEditView::tabClosed(int index) {
  QWidget* page = ui.centralWidget->widget(index);
  if (!page)
    return;
  // The stack first, so the tab bar's change names the right page.
  ui.centralWidget->removeWidget(page);
  ui.tab->removeTab(index);
  // Called directly so that stack and tool box match the tab bar whether or not removeTab() sent a
  // signal.
  if (ui.centralWidget->count() > 0)
    tabSelectChanged(ui.tab->currentIndex());
  else
    createPanel(QJsonObject());
  // Deleted last, once the tool box has been pointed at another page.
  page->close();
  delete page;
}

void CLayoutEditView::closeAll() {
  // Backwards, so that removing page i leaves the indexes still to be visited unchanged.
  for (int i = ui.tab->count() - 1; i >= 0; --i) {
    QWidget* page = ui.centralWidget->widget(i);
    ui.centralWidget->removeWidget(page);
    ui.tab->removeTab(i);
    delete page;
  }
  // Removing tabs re-points the tool box at the pages that remain.
  m_pToolBox->setRelatePanel(nullptr);
}

void CLayoutEditView::load(QJsonObject json) {
  const QJsonArray panels = json.value(QStringLiteral("panels")).toArray();
  // A missing or empty list keeps the pages already open and only makes sure that there is one.
  if (panels.isEmpty()) {
    if (ui.centralWidget->count() == 0)
      createPanel(QJsonObject());
    return;
  }
  closeAll();
  for (const QJsonValue page : panels)
    createPanel(page.toObject());
  // Without a valid index the last page stays shown, since createPanel() selects each page it
  // adds.
  const int current = json.value(QStringLiteral("current")).toInt(-1);
  if (current >= 0 && current < ui.tab->count())
    ui.tab->setCurrentIndex(current);
}

QJsonObject CLayoutEditView::configure() const {
  QJsonArray panels;
  QJsonObject out;
  for (int i = 0; i < ui.centralWidget->count(); ++i) {
    auto* page = qobject_cast<CLayoutEditWidget*>(ui.centralWidget->widget(i));
    if (!page || !page->created())
      continue;
    // The index counts written pages, not tabs. With a gallery page, A and B open and B shown, A
    // is already in the array, so "current" is 1 although B is tab 2. If the gallery page is
    // shown, the key is left out and load() reads -1.
    if (page == ui.centralWidget->currentWidget())
      out.insert(QStringLiteral("current"), panels.size());
    panels.append(page->configure());
  }
  out.insert(QStringLiteral("panels"), panels);
  return out;
}

void CLayoutEditView::saveCurrent() {
  CLayoutEditWidget* page = currentPage();
  // createWidget() also marks a page as changed while it loads, so a page with panels can be saved
  // as a template without further edits. A gallery page is not changed and is passed over.
  if (page && page->changed())
    page->save();
}

// ---------------------------------------------------------------- tool box

void CLayoutEditView::toggleShowToolbox() {
  // Goes by what is on screen rather than by the flag, because showToolBox() can show or hide the
  // box without touching the flag.
  m_bShowToolbox = !m_pToolBox->isVisible();
  innerShowToolbox(m_bShowToolbox);
}

void CLayoutEditView::innerShowToolbox(bool show) {
  if (!show) {
    m_pToolBox->hide();
    // A click has already flipped the checkable button by itself; setting the state here makes it
    // agree with the box on every path.
    ui.toolbox->setChecked(false);
    ui.toolbox->setToolTip(viewTr("显示工具箱"));
    return;
  }
  QScreen* mine = screen();
  // Moved only when it is on another screen, so a place the user chose on this one is kept. For an
  // area from x 0 to 1919 and a box 300 wide, x becomes 1919 - 300 - 2 = 1617.
  if (mine && m_pToolBox->screen() != mine) {
    const QRect area = mine->availableGeometry();
    m_pToolBox->move(area.right() - m_pToolBox->width() - 2, area.top() + 95);
  }
  m_pToolBox->show();
  ui.toolbox->setChecked(true);
  ui.toolbox->setToolTip(viewTr("隐藏工具箱"));
}

void CLayoutEditView::toolboxClosed() {
  // Reached from QDialog::finished, which hide() does not emit. Only a real close of the dialog
  // therefore clears the wanted flag; hiding through innerShowToolbox() leaves it alone.
  ui.toolbox->setChecked(false);
  ui.toolbox->setToolTip(viewTr("显示工具箱"));
  m_bShowToolbox = false;
}

void CLayoutEditView::showToolBox(bool show, bool force) {
  // An unforced show needs the button to be checked; hiding needs no condition. The wanted flag is
  // not changed on either path.
  if (show && !force && !ui.toolbox->isChecked())
    return;
  innerShowToolbox(show);
}

bool CLayoutEditView::handleMouseEvent(QObject* watched, QMouseEvent* event) {
  CLayoutEditWidget* page = currentPage();
  return page ? page->handleMouseEvent(watched, event) : false;
}

void CLayoutEditView::lockAllTrade() {
  // Covers pages behind other tabs too, not just the one shown.
  for (int i = ui.centralWidget->count() - 1; i >= 0; --i)
    if (auto* page = qobject_cast<CLayoutEditWidget*>(ui.centralWidget->widget(i)))
      page->lockAllTrade();
}

void CLayoutEditView::unlockAllTrade() {
  for (int i = ui.centralWidget->count() - 1; i >= 0; --i)
    if (auto* page = qobject_cast<CLayoutEditWidget*>(ui.centralWidget->widget(i)))
      page->unlockAllTrade();
}

// ---------------------------------------------------------------- keyboard

bool CLayoutEditView::preEvent(QEvent* event) {
  CLayoutEditWidget* page = currentPage();
  // A page still showing the gallery has no panel to take a key or a stock, so typing there does
  // not reach the wizard.
  if (!event || !page || !page->created())
    return false;
  QString text;
  if (event->type() == QEvent::KeyPress) {
    // From the focused panel outwards, as long as the objects are panel hosts.
    for (QObject* o = focusWidget(); o; o = o->parent()) {
      // The climb ends at the first object that is not a host, so a host further out is not asked.
      // The key can still go to the wizard afterwards.
      auto* host = qobject_cast<Orvex::COrvexWidget*>(o);
      if (!host)
        break;
      if (host->preEvent(event))
        return true;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (Orvex::IsCharFastKey(key))
      text = key->text();
  } else if (event->type() == QEvent::InputMethod) {
    // Text still being composed has an empty commit string, so the event is left to its normal
    // dispatch until the user commits.
    text = static_cast<QInputMethodEvent*>(event)->commitString();
  }
  if (text.isEmpty())
    return false;
  m_pKeyGuy->setText(text);
  event->accept();
  return true;
}

void CLayoutEditView::keyguyFinished(QJsonObject result) {
  // Type 3 is a stock. A missing type reads as 0 and goes to the container like the other choices;
  // a stock with no page to show it is dropped.
  if (result.value(QStringLiteral("content_type")).toInt() == 3) {
    if (CLayoutEditWidget* page = currentPage())
      page->followStock(result);
    return;
  }
  if (m_pContainer)
    m_pContainer->doKeyguyCommand(this, result);
}
