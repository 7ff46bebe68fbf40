// The exported file helpers: INI groups of the configuration folder, the
// CSV export of a table widget and the outside encoder "DllEncode".
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QDebug>
#include <QSettings>
#include <QTableWidget>
#include <QTextCodec>

#include "common/dialogs/message_box.h"
#include "common/platform/apphome.h"
#include "common/platform/file_kind.h"
#include "common/platform/user_file.h"
#include "trade/credit/common/func.h"
#include "trade/module/outside_encoder.h"

namespace {

// The encoder's output area: at most 15 bytes and the NUL.
constexpr int kEncoderRoom = 16;

// The file inside <home>/config (made with its parents), created empty
// when missing; false when it was missing.
bool prepareIniFile(const QString& name, QString* path) {
  const QString folder = orvex::platform::applicationHomePath() + QStringLiteral("/config");
  QDir().mkpath(folder);
  *path = folder + QLatin1Char('/') + name;
  // A pipe here would hold the page in QSettings' read: set aside first.
  if (orvex::platform::plainFileAt(*path, "page settings")) return true;
  QFile file(*path);
  if (orvex::platform::pathKind(*path) == orvex::platform::PathKind::Missing)
    orvex::platform::openPlainFile(file, QIODevice::ReadWrite | QIODevice::Text, "page settings");
  return false;
}

QString cellText(const QTableWidgetItem* item) { return item ? item->text() : QString(); }

QString exportText(const QTableWidget* table, const QList<int>& hidden, const QList<QString>& leading) {
  QStringList lines = leading;
  lines << QStringLiteral("\n");
  QString header;
  for (int c = 0; c < table->columnCount(); ++c)
    if (!hidden.contains(c)) header += cellText(table->horizontalHeaderItem(c)) + QLatin1Char(',');
  lines << header;
  for (int r = 0; r < table->rowCount(); ++r) {
    QString row;
    for (int c = 0; c < table->columnCount(); ++c)
      if (!hidden.contains(c)) row += QLatin1Char('\t') + cellText(table->item(r, c)) + QLatin1Char(',');
    lines << row;
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

QHash<QString, QString> ReadIniFile(QString file, QString group, QStringList keys) {
  QString path;
  if (!prepareIniFile(file, &path)) return {};
  QSettings settings(path, QSettings::IniFormat);
  QHash<QString, QString> values;
  for (const QString& key : keys) values.insert(key, settings.value(group + QLatin1Char('/') + key).toString());
  return values;
}

void WriteIniFile(QString file, QString group, QHash<QString, QString> values) {
  QString path;
  prepareIniFile(file, &path);
  QString error;
  const bool written = orvex::platform::editUserSettings(
      path,
      [&](QSettings& settings) {
        settings.beginGroup(group);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) settings.setValue(it.key(), it.value());
        settings.endGroup();
      },
      &error);
  if (!written) qWarning().noquote() << "settings" << path << "not written:" << error;
}

void SaveExcelFile(QWidget* parent, QTableWidget* table, QList<int> hiddenColumns, QList<QString> leadingLines,
                   QString proposedName) {
  if (!table) return;
  const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("另存为"), proposedName,
                                                    QStringLiteral("csv文件 (*.csv);;"));
  if (path.isEmpty()) return;
  // GB18030 writes every GB2312 character with the same bytes and keeps
  // the rest (names with 喆 or 珺); the earlier file goes only once the
  // new one is complete.
  const QByteArray bytes =
      QTextCodec::codecForName("GB18030")->fromUnicode(exportText(table, hiddenColumns, leadingLines));
  orvex::platform::UserFileOptions copy;
  copy.durable = false;  // the table can be exported again
  QString error;
  if (!orvex::platform::writeUserFile(path, bytes, &error, copy))
    CMessageBox::message(parent, QMessageBox::Warning, QStringLiteral("导出失败：%1").arg(error));
}

QByteArray EncodePasswordByPelvox(QString password) {
  const QByteArray encoded = encodeWithDllEncode(password, kEncoderRoom);
  return QString::fromUtf8(encoded).trimmed().toLocal8Bit();
}
