#include "app/views/pages/template_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QJsonDocument>
#include <QMessageBox>
#include <QDebug>
#include <QStandardPaths>

#include "app/views/pages/page_files.h"
#include "common/dialogs/message_box.h"
#include "common/platform/user_file.h"
#include "quote/services/input_name.h"

CTemplateManager* CTemplateManager::instance = nullptr;

namespace {

const QString kSystemFile = QStringLiteral("default_view.json");
const QString kUserFile = QStringLiteral("custom_view.json");

QJsonArray readSystemTemplates(const QString& path) {
  QByteArray bytes;
  if (path.isEmpty() || orvex::platform::readUserFile(path, &bytes) != orvex::platform::UserFileRead::Read)
    return {};
  const QJsonDocument doc = QJsonDocument::fromJson(bytes);
  return doc.isArray() ? doc.array() : QJsonArray();
}

// Why the user's file cannot be the user list; empty when it can (or when
// there is none: an empty list).
QString readUserTemplates(const QString& path, QJsonArray* list) {
  *list = QJsonArray();
  QByteArray bytes;
  QString why;
  switch (orvex::platform::readUserFile(path, &bytes, &why, CTemplateManager::kMaxFileBytes)) {
    case orvex::platform::UserFileRead::Missing:
      return {};
    case orvex::platform::UserFileRead::Read:
      break;
    default:
      return why;
  }
  if (bytes.trimmed().isEmpty())
    return {};  // nothing to keep
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  if (doc.isNull())
    return QStringLiteral("not JSON: %1 at byte %2").arg(error.errorString()).arg(error.offset);
  if (!doc.isArray())
    return QStringLiteral("not a JSON array");
  if (doc.array().size() > CTemplateManager::kMaxTemplates)
    return QStringLiteral("%1 templates, more than %2").arg(doc.array().size()).arg(CTemplateManager::kMaxTemplates);
  *list = doc.array();
  return {};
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
  m_systemTemplates = readSystemTemplates(orvex::pages::systemFilePath(kSystemFile));
}

void CTemplateManager::loadCustom() {
  const QString path = orvex::pages::userFilePath(kUserFile);
  if (path.isEmpty()) {
    m_customTemplates = QJsonArray();
    return;
  }
  const QString why = readUserTemplates(path, &m_customTemplates);
  if (why.isEmpty())
    return;
  // Kept for the user: the next save would otherwise write over it.
  QString error;
  const QString kept = orvex::platform::keepAside(path, &error);
  if (kept.isEmpty())
    qWarning().noquote() << "page templates:" << path << "refused (" + why + "), and it stays where it is:"
                         << error;
  else
    qWarning().noquote() << "page templates:" << path << "refused (" + why + "); kept as" << kept;
}

bool CTemplateManager::updateToJson() {
  const QString path = orvex::pages::userFilePath(kUserFile);
  if (path.isEmpty()) {
    m_lastError = QStringLiteral("no user data folder");
    return false;
  }
  if (orvex::platform::writeUserFile(path, QJsonDocument(m_customTemplates).toJson(), &m_lastError))
    return true;
  qWarning().noquote() << "page templates:" << path << "not written:" << m_lastError
                       << "- the previous file is kept";
  return false;
}

void CTemplateManager::tellFailure() const {
  CMessageBox::message(nullptr, QMessageBox::Warning, templateTr("模板保存失败：%1").arg(m_lastError),
                       templateTr("模板"));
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
  if (!written)
    tellFailure();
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
  if (!written)
    tellFailure();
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
  // A copy: the disk need not hold it before the dialog closes.
  orvex::platform::UserFileOptions copy;
  copy.durable = false;
  QString error;
  if (!orvex::platform::writeUserFile(name, QJsonDocument(QJsonArray{m_customTemplates.at(i)}).toJson(), &error,
                                      copy))
    CMessageBox::message(parent, QMessageBox::Warning, templateTr("模板导出失败：%1").arg(error),
                         templateTr("模板"));
}
