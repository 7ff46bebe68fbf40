// CLayoutImplement: construction, the build of a view or dialog, dialogs
// by class and the binding of stacks to switch bars.
#include "app/views/layout_implement.h"

#include <tinyxml.h>

#include <QCoreApplication>
#include <QStackedLayout>
#include <QUuid>

#include "app/views/his_dlg.h"
#include "app/views/layout_dialog_registry.h"
#include "app/views/layout_xml.h"

using namespace orvex::views;

namespace {
constexpr int kHistoryDialog = 32;
}  // namespace

// The stock starts as the invalid record, so titles leave it out until one is set. The message
// group is unique to this object and is handed to its panels and to dialogs created by class.
CLayoutImplement::CLayoutImplement(ILayoutContainer* container)
    : m_pContainer(container),
      m_sName(tr("文档视图")),
      m_currentStock(Orvex::invalidStockRecord()),
      m_baMessageGroup(QUuid::createUuid().toByteArray()) {
  m_endpoint.connect(QCoreApplication::applicationDirPath());
}

// m_pElement is this object's own clone of the layout element, so it is freed here.
CLayoutImplement::~CLayoutImplement() {
  if (m_pContainer) m_pContainer->closeIt(m_pViewWidget);
  delete m_pElement;
  m_endpoint.disconnect();
}

QString CLayoutImplement::translate(const QString& text) const {
  return tr(text.toUtf8().constData());
}

// The view widget is set before the build because create_panel passes it to each panel host.
bool CLayoutImplement::loadView(int type, const TiXmlElement* view, QWidget* host) {
  m_pViewWidget = host;
  return load(type, view, host);
}

// Works on a clone, so the caller keeps its element and may free it. It fails only before any
// panel has been built, which lets loadDialog delete the dialog without leaving stale entries in
// m_listPanels.
bool CLayoutImplement::load(int type, const TiXmlElement* element, QWidget* host) {
  if (!element || !host) return false;
  m_viewCommand.type = type;
  delete m_pElement;
  m_pElement = element->Clone()->ToElement();

  StackTable stacks;
  QLayout* root = create_layout(host, m_pElement, stacks);
  if (!root) return false;

  // The inner group is new for each load and is set on the panels once they are all in the list.
  m_baInnerGroup = QUuid::createUuid().toByteArray();
  for (QWidget* panel : m_listPanels) m_pContainer->panelFactory()->setInnerGroup(panel, m_baInnerGroup);
  readInt(m_pElement, "page", m_nPageSize);
  QString name;
  if (readText(m_pElement, "name", name)) m_sName = translate(name);
  host->setLayout(root);
  bindStacks(host, stacks);
  return true;
}

// Each stack is matched to the switch bar whose object name equals the stack's "switch" text, and
// gets one entry per page, labelled with the page's title. A name that finds no switch bar is
// skipped. The entries hold weak pointers, since a bar can outlive the stack or this object.
void CLayoutImplement::bindStacks(QWidget* host, const StackTable& stacks) {
  ISwitchBarFactory* switches = m_pContainer->switchBarFactory();
  for (auto it = stacks.constBegin(); it != stacks.constEnd(); ++it) {
    QWidget* bar = host->findChild<QWidget*>(it.key());
    if (!bar || !switches->isSwitchBar(bar)) continue;
    QPointer<QStackedLayout> stack(it.value());
    QPointer<CLayoutImplement> self(this);
    const int pages = stack->count();
    for (int i = 0; i < pages; ++i) {
      QWidget* page = stack->widget(i);
      const QString label = page ? page->property("__panel_title__").toString() : QString();
      switches->AddNormalSwitch(
          bar, label, [self, stack, i, label] { if (self) self->switchPage(stack, i, label); }, false,
          nullptr);
    }
    if (pages > 0) switches->SetCurSel(bar, 0, true);
  }
}

// A page with a title also renames the view; one without leaves the name as it was. The scheme is
// saved in both cases.
void CLayoutImplement::switchPage(QPointer<QStackedLayout> stack, int index, const QString& label) {
  if (stack) stack->setCurrentIndex(index);
  if (!label.isEmpty()) {
    m_sName = label;
    retitle();
  }
  m_pContainer->saveCurrentScheme();
}

// Tries the registered class first; if it cannot be created, a dialog is built from the element
// instead, with its own content for the history type.
QDialog* CLayoutImplement::loadDialog(int type, const TiXmlElement* e) {
  if (!e) return nullptr;
  QString className;
  if (readText(e, "class", className)) {
    if (QDialog* dialog = create_dynamic_dialog(className.toUtf8().constData())) {
      m_pViewWidget = dialog;
      m_viewCommand.type = type;
      QString name;
      if (readText(e, "name", name)) m_sName = translate(name);
      retitle();
      tieToDialog(dialog);
      return dialog;
    }
  }
  QWidget* content = nullptr;
  QDialog* dialog = nullptr;
  if (type == kHistoryDialog) {
    auto* history = new CHisDlg(this, nullptr);
    content = history->centerWidget();
    dialog = history;
  } else {
    dialog = new QDialog(nullptr);
    content = buildCaptionedDialog(dialog);
  }
  if (!load(type, e, content)) {
    delete dialog;
    return nullptr;
  }
  // Must follow load(), which sets m_pElement. The tie below is made only on success, so deleting
  // a failed dialog above does not delete this object as well.
  read_size_attr(dialog, m_pElement);
  m_pViewWidget = dialog;
  tieToDialog(dialog);
  return dialog;
}

void CLayoutImplement::tieToDialog(QDialog* dialog) {
  // The dialog's switch actions and title updates call this builder: it
  // goes when the dialog goes (and the connection goes if it goes first).
  connect(dialog, &QObject::destroyed, this, [this] { delete this; });
}

// The class name must match exactly, namespace included, and the first match decides. The
// arguments follow the constructor signature that registration checks; an object that is not a
// dialog is discarded.
QDialog* CLayoutImplement::create_dynamic_dialog(const char* className) {
  for (const QMetaObject* mo : LayoutDialogClassList()) {
    if (qstrcmp(mo->className(), className) != 0) continue;
    QObject* object = mo->newInstance(Q_ARG(QByteArray, m_pContainer->screenGroup()),
                                      Q_ARG(QByteArray, m_baMessageGroup),
                                      Q_ARG(QWidget*, m_pContainer->mainFrame()));
    if (auto* dialog = qobject_cast<QDialog*>(object)) return dialog;
    if (object) object->deleteLater();
    return nullptr;
  }
  return nullptr;
}
