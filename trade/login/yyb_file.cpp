/*
 * Finds the branch list and turns its lines into two tables, one from section number to keys and
 * one from branch name to section number. readConfigFile gets its path from yybFileToRead, shows
 * the box when that is empty, and otherwise gathers keys until a header or the end of the text
 * lets store() file them.
 */
#include "trade/login/yyb_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QtDebug>

#include "common/dialogs/message_box.h"
#include "common/platform/apphome.h"
#include "common/platform/file_kind.h"

namespace zocore {

QString yybFilePath() {
  const QString folder = orvex::platform::applicationHomePath() + QDir::separator() + QStringLiteral("wt");
  qDebug() << "LoginDlg::readConfigFile" << folder;
  QDir().mkpath(folder);
  return folder + QDir::separator() + QStringLiteral("mv_yyb.ini");
}

QString yybFileToRead(const QString& fileName) {
  yybFilePath();  // the folder
  return orvex::platform::homeFileToRead(QStringLiteral("wt/") + QFileInfo(fileName).fileName(), "branch list");
}

void showMissingYybFile(QWidget* parent, const char* context) {
  CMessageBox::message(parent, QMessageBox::Information,
                       QCoreApplication::translate(context, "缺少mv_yyb文件"),
                       QCoreApplication::translate(context, "文件缺失"), QMessageBox::Ok);
}

void YybSections::store(int number, QMap<QString, QString>& section, const QString& name) {
  const QString key = QString::number(number);
  sections[key] = section;
  nameToSection[name] = key;
}

bool YybSections::readConfigFile(const QString& fileName, QWidget* parent) {
  const QString path = yybFileToRead(fileName);
  if (path.isEmpty()) {
    showMissingYybFile(parent, "LoginDlg");
    return false;
  }
  QFile file(path);
  if (!orvex::platform::openPlainFile(file, QIODevice::ReadOnly | QIODevice::Text, "branch list")) {
    qDebug("open file failed");
    return false;
  }
  QTextStream in(&file);
  in.setCodec("UTF-8");
  int number = 0;
  QMap<QString, QString> section;
  QString name;
  bool headerSeen = false;
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (line.isEmpty()) continue;
    if (line.startsWith(QLatin1Char('['))) {
      if (headerSeen) {
        store(number, section, name);
        // Only the keys are cleared. A section without "yyb_name" is therefore stored under the
        // name before it, which then points to the later section.
        section.clear();
        ++number;
      }
      headerSeen = true;
      continue;
    }
    const QStringList parts = line.split(QLatin1Char('='));
    // A line without "=" gives one part and sets nothing, while "a=b=c" runs twice and writes b
    // both times.
    for (int i = 1; i < parts.size(); ++i) {
      section[parts.at(0)] = parts.at(1);
      if (parts.at(0) == QLatin1String("yyb_name")) name = parts.at(1);
    }
  }
  // No header follows the last section, so it is stored here; an empty file still yields section
  // 0.
  store(number, section, name);
  return true;
}

}  // namespace zocore
