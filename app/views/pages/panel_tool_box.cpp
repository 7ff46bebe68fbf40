#include "app/views/pages/panel_tool_box.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/views/pages/grid_widget.h"
#include "app/views/pages/layout_edit_widget.h"
#include "app/views/pages/page_files.h"
#include "common/controls/caption_bar.h"
#include "common/platform/file_kind.h"

namespace {

QString toolTr(const QString& text) {
  return QCoreApplication::translate("CPanelToolBox", text.toUtf8().constData());
}

}  // namespace

void Ui_CPanelToolBox::setupUi(QDialog* dialog) {
  dialog->setObjectName(QStringLiteral("CPanelToolBox"));
  dialog->resize(250, 326);
  dialog->setWindowTitle(QCoreApplication::translate("CPanelToolBox", "工具箱"));
  verticalLayout = new QVBoxLayout(dialog);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setSpacing(0);
  verticalLayout->setContentsMargins(0, 0, 0, 0);
  caption = new CCaptionBar(dialog);
  caption->setObjectName(QStringLiteral("caption"));
  caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  caption->setMinimumHeight(30);
  verticalLayout->addWidget(caption);
  tabWidget_toolbox = new QTabWidget(dialog);
  tabWidget_toolbox->setObjectName(QStringLiteral("tabWidget_toolbox"));
  tabWidget_toolbox->setDocumentMode(true);
  verticalLayout->addWidget(tabWidget_toolbox);
}

CPanelToolBox::CPanelToolBox(QWidget* parent) : QDialog(parent) {
  ui.setupUi(this);
  QTabBar* bar = ui.tabWidget_toolbox->tabBar();
  bar->setDrawBase(true);
  bar->setProperty("hasBackground", true);
  setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_AlwaysStackOnTop);
}

bool CPanelToolBox::loadToolbox() {
  QFile file(orvex::pages::systemFilePath(QStringLiteral("toolbox.json")));
  if (file.fileName().isEmpty() || !orvex::platform::openPlainFile(file, QIODevice::ReadOnly, "tool box"))
    return false;
  const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
  for (const QJsonValue category : root.value(QStringLiteral("categories")).toArray()) {
    const QString name = category.toString();
    auto* grid = new CGridWidget(nullptr);
    grid->setItemSize(QSize(82, 72));
    ui.tabWidget_toolbox->addTab(grid, toolTr(name));
    for (const QJsonValue tile : root.value(name).toArray()) {
      const QJsonObject item = tile.toObject();
      auto* cell = new CGridItem(item.value(QStringLiteral("icon")).toString(),
                                 toolTr(item.value(QStringLiteral("label")).toString()),
                                 item.value(QStringLiteral("tip")).toString(), false, false);
      connect(cell, &CGridItem::clicked, this, [this, item] { itemClicked(item); });
      grid->addWidget(cell);
    }
  }
  ui.tabWidget_toolbox->setCurrentIndex(0);
  return true;
}

void CPanelToolBox::setRelatePanel(CLayoutEditWidget* page) { m_pRelatePage = page; }

void CPanelToolBox::itemClicked(QJsonObject item) {
  if (!m_pRelatePage)
    return;
  m_pRelatePage->createWidget(item, true);
  m_pRelatePage->adjustCentralWidget();
}
