#include "app/views/pages/template_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardPaths>

#include "app/views/pages/page_files.h"
#include "common/dialogs/message_box.h"
#include "quote/services/input_name.h"

CTemplateManager* CTemplateManager::instance = nullptr;

namespace {

const QString kSystemFile = QStringLiteral("default_view.json");
const QString kUserFile = QStringLiteral("custom_view.json");

QJsonArray readTemplates(const QString& path) {
  if (path.isEmpty() || !QFileInfo(path).isFile())
    return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
  return doc.isArray() ? doc.array() : QJsonArray();
}

QString templateTr(const char* text) { return QCoreApplication::translate("CTemplateManager", text); }

}  // namespace

CTemplateManager::CTemplateManager() = default;

CTemplateManager* CTemplateManager::getInstance() {
  if (!instance) {
    instance = new CTemplateManager;
    instance->loadAll();
  }
  return instance;
}

void CTemplateManager::destroy() {
  if (instance) {
    instance->deleteLater();
    instance = nullptr;
  }
}

void CTemplateManager::loadAll() {
  loadSystem();
  loadCustom();
}

void CTemplateManager::loadSystem() {
  m_systemTemplates = readTemplates(orvex::pages::systemFilePath(kSystemFile));
}

void CTemplateManager::loadCustom() {
  m_customTemplates = readTemplates(orvex::pages::userFilePath(kUserFile));
}

bool CTemplateManager::updateToJson() {
  const QString path = orvex::pages::userFilePath(kUserFile);
  if (path.isEmpty())
    return false;
  // The file is replaced only once the new content is complete.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
    return false;
  file.write(QJsonDocument(m_customTemplates).toJson());
  return file.commit();
}

int CTemplateManager::indexOf(const QString& label) const {
  for (int i = 0; i < m_customTemplates.size(); ++i)
    if (m_customTemplates.at(i).toObject().value(QStringLiteral("label")).toString() == label)
      return i;
  return -1;
}

bool CTemplateManager::existLabel(QString label) const { return indexOf(label) >= 0; }

QJsonObject CTemplateManager::getConfigByLabel(QString label) const {
  const int i = indexOf(label);
  return i < 0 ? QJsonObject() : m_customTemplates.at(i).toObject();
}

bool CTemplateManager::addTemplate(QJsonObject page) {
  const QString label = page.value(QStringLiteral("label")).toString();
  const int i = indexOf(label);
  if (i >= 0)
    m_customTemplates.replace(i, page);
  else
    m_customTemplates.append(page);
  const bool written = updateToJson();
  if (i >= 0)
    emit templateReplace(label);
  else
    emit templateAdd(label);
  return written;
}

bool CTemplateManager::changeLabel(QString label, QString& out) {
  Orvex::CInputName dialog(nullptr);
  dialog.InitDlg(templateTr("编辑"), templateTr("输入新的模板名称"), label);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  const QString text = dialog.inputText();
  if (text.isEmpty()) {
    CMessageBox::message(nullptr, QMessageBox::Warning, templateTr("模板名不允许为空！"), templateTr("模板"));
    return false;
  }
  if (text.length() > 10) {
    CMessageBox::message(nullptr, QMessageBox::Warning, templateTr("模板名长度不正确，请限制在1-10个字符！"),
                         templateTr("模板"));
    return changeLabel(label, out);
  }
  if (existLabel(text)) {
    const int answer = CMessageBox::question(
        nullptr, QMessageBox::Warning, templateTr("方案 %1 已存在，确定要覆盖吗？").arg(text));
    if (answer != QMessageBox::Yes || text == label)
      return false;
    deleteByLabel(text, true);
  }
  out = text;
  const int i = indexOf(label);
  if (i < 0)
    return false;
  QJsonObject page = m_customTemplates.at(i).toObject();
  page.insert(QStringLiteral("label"), text);
  m_customTemplates.replace(i, page);
  const bool written = updateToJson();
  emit templateRename(label, text);
  return written;
}

bool CTemplateManager::deleteByLabel(QString label, bool force) {
  const int i = indexOf(label);
  if (i < 0)
    return false;
  if (!force) {
    const int answer = CMessageBox::question(
        nullptr, QMessageBox::Warning, templateTr("确认永久删除方案 %1 吗？").arg(label));
    if (answer != QMessageBox::Yes)
      return false;
  }
  m_customTemplates.removeAt(i);
  const bool written = updateToJson();
  emit templateDetete(label);
  return written;
}

void CTemplateManager::exportByLabel(QString label, QWidget* parent) {
  const int i = indexOf(label);
  if (i < 0)
    return;
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  // Only a proposal, but one that stays in the desktop folder.
  QString proposal = label + QStringLiteral(".json");
  proposal.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
  const QString name = QFileDialog::getSaveFileName(
      parent, QStringLiteral("Export"), QDir(desktop).filePath(proposal),
      QStringLiteral("JSON FILES(*.json)"));
  if (name.isNull())
    return;
  QSaveFile file(name);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
    return;
  file.write(QJsonDocument(QJsonArray{m_customTemplates.at(i)}).toJson());
  file.commit();
}
