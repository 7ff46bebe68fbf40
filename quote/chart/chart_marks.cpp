// Chart marks: the plug-in binding, the "显示" menu of the chart's switch
// bar, creating and removing mark objects, and the saved selection.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QtDebug>

#include <algorithm>

#include "common/platform/apphome.h"
#include "common/platform/kept_library.h"
#include "common/platform/user_file.h"
#include "quote/chart/base_chart_panel.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/services/context/orvex_context.h"
#include "common/platform/file_kind.h"

namespace Orvex {

namespace {

// Lets the user switch plug-in marks on and off in the chart and keeps the choice between
// sessions. bindChartMarks has to run first, since without the plug-in's create function no menu
// is built. loadChartMarksMenu then reads the catalogue into markCatalogue, builds the menu and
// restores the saved titles through createChartMark, which turns down titles missing from the
// catalogue. activeMarks maps a title to its live object and serves the ticks, the removal and the
// saved list.
const QString kCatalogueFile = QStringLiteral("trade_object.json");
// Despite its extension this holds plain text: the active titles joined by '|'.
const QString kSavedFile = QStringLiteral("trade_object_saved.json");

}  // namespace

// Static, so the library and its create function are shared by the panels of the process.
QLibrary CBaseChartPanel::m_libTradeObject;
CBaseChartPanel::CreateChartObjectFunc CBaseChartPanel::m_pfnCreateChartObject = nullptr;

QString CBaseChartPanel::chartMarksLibraryPath() {
  return QDir(orvex::platform::applicationDirPath()).filePath(QStringLiteral("libchartmarks.so"));
}

// Does nothing once the library is loaded; after a missing file or a failed load a later call
// tries again. If the symbol is not found the pointer stays null, which keeps the marks off.
void CBaseChartPanel::bindChartMarks() {
  if (m_libTradeObject.isLoaded())
    return;
  // Only the application folder's copy, never one the loader would find.
  const QString path = chartMarksLibraryPath();
  if (!QFileInfo(path).isFile())
    return;
  m_libTradeObject.setFileName(path);
  if (orvex::platform::loadKept(m_libTradeObject))
    m_pfnCreateChartObject = reinterpret_cast<CreateChartObjectFunc>(m_libTradeObject.resolve("CreateChartObject"));
}

// Creates the mark for a catalogue title and puts it in region 0. Returns null for a title that is
// already active, so each title has at most one object.
IChartObject* CBaseChartPanel::createChartMark(const QString& title) {
  if (activeMarks.contains(title) || !markCatalogue.contains(title) || !m_pfnCreateChartObject)
    return nullptr;
  // The text lives in this local array, so the pointer passed on is good only until this method
  // returns.
  const QByteArray json = QJsonDocument(markCatalogue.value(title)).toJson(QJsonDocument::Compact);
  IChartObject* object = m_pfnCreateChartObject(axis, json.constData());
  if (!object)
    return nullptr;
  // A full region 0 refuses the object (and deletes it).
  if (!appendObject(0, object))
    return nullptr;
  activeMarks.insert(title, object);
  return object;
}

bool CBaseChartPanel::loadChartMarksMenu(CSwitchEx* bar) {
  if (!hasStkInfo_ || isIndex_ || !isPanelAcceptInputEvent() || !chartMarksEnabled || !m_pfnCreateChartObject ||
      !bar)
    return false;
  QFile file(context().config().systemConfigPath().filePath(kCatalogueFile));
  if (!QFileInfo(file).isFile() || !orvex::platform::openPlainFile(file, QIODevice::ReadOnly, "chart marks"))
    return false;
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
  if (!doc.isArray())
    return false;
  // Collected before any menu exists, so an empty catalogue leaves the switch bar unchanged.
  QList<QAction*> actions;
  for (const QJsonValue& element : doc.array()) {
    const QJsonObject entry = element.toObject();
    const QString title = entry.value(QLatin1String("title")).toString();
    auto* action = new QAction(title);
    action->setCheckable(true);
    markCatalogue[title] = entry.value(QLatin1String("param")).toObject();
    connect(action, &QAction::triggered, this, &CBaseChartPanel::onClickChartObjectMenu);
    actions.append(action);
  }
  if (actions.isEmpty())
    return false;
  auto* menu = new QMenu(host());
  connect(menu, &QMenu::aboutToShow, this, &CBaseChartPanel::onShowChartObjectMenu);
  for (QAction* action : actions) {
    action->setParent(menu);  // freed with the menu
    menu->addAction(action);
  }
  menu->addSeparator();
  menu->addAction(tr("使用帮助"));
  bar->AddNormalSwitch(tr("显示"), {}, true, menu);
  // The result tells whether the saved selection could be read; with false from here the menu is
  // still in place.
  return loadChartMarks();
}

void CBaseChartPanel::onShowChartObjectMenu() {
  auto* menu = qobject_cast<QMenu*>(sender());
  if (!menu)
    return;
  // setChecked does not emit triggered, so refreshing the ticks does not create or remove marks.
  for (QAction* action : menu->actions())
    action->setChecked(activeMarks.contains(action->text()));
}

// The new tick state arrives as checked: set creates and saves the mark, cleared takes its object
// out of region 0. Both ways end with a new ratio and a repaint.
void CBaseChartPanel::onClickChartObjectMenu(bool checked) {
  auto* action = qobject_cast<QAction*>(sender());
  if (!action)
    return;
  const QString title = action->text();
  if (checked) {
    IChartObject* object = createChartMark(title);
    if (!object)
      return;
    saveChartMarks();
    CalcOne(object);
    // First shown bar, kept at 0 or above: lastItem 199 with 50 visible gives 150, lastItem 20
    // gives 0.
    CalcOneGSRatio(object, std::max(0, lastItem - visibleCount + 1));
    CalcOneRegionRatio(0);
  } else {
    IChartObject* object = activeMarks.value(title);
    if (!object)
      return;
    RegionSubOne(0, object);
    CalcOneRegionRatio(0);
  }
  needRatio = true;
  if (QWidget* widget = host())
    widget->update();
}

bool CBaseChartPanel::loadChartMarks() {
  QFile file(context().config().userConfigPath().filePath(kSavedFile));
  if (!orvex::platform::openPlainFile(file, QIODevice::ReadOnly, "chart marks"))
    return false;
  for (const QByteArray& piece : file.readAll().split('|')) {
    // A piece counts only up to its first zero byte.
    const int end = piece.indexOf('\0');
    createChartMark(QString::fromUtf8(end < 0 ? piece : piece.left(end)));
  }
  return true;
}

// Writes the keys of activeMarks as one line. A title must not contain '|', as loadChartMarks
// splits there.
bool CBaseChartPanel::saveChartMarks() {
  // A failed write leaves the previous selection.
  const QString path = context().config().userConfigPath().filePath(kSavedFile);
  const QByteArray text = QStringList(activeMarks.keys()).join(QLatin1Char('|')).toUtf8();
  QString error;
  if (orvex::platform::writeUserFile(path, text, &error))
    return true;
  qWarning().noquote() << "chart marks:" << path << "not written:" << error;
  return false;
}

}  // namespace Orvex
