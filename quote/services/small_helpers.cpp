#include "quote/services/small_helpers.h"
#include "common/platform/file_kind.h"

#include <QAbstractSpinBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <cstring>

namespace Orvex {

QString ParseRelateString(int relevance, const QString& code, int setcodeKey) {
  return QString("%1-%2-%3")
      .arg(relevance, 8, 10, QChar('0'))
      .arg(setcodeKey, 4, 10, QChar('0'))
      .arg(code, -32, QChar(' '));
}

QString ParseRelateString(const tagCodeWithRelate& match) {
  const QString code = QString::fromUtf8(match.code, int(strnlen(match.code, sizeof match.code)));
  return ParseRelateString(match.relate, code, match.setcode + 200);
}

bool IsWidgetEditable(QWidget* widget) {
  return widget && (qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget) ||
                    qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
                    qobject_cast<QKeySequenceEdit*>(widget));
}

bool copyDir(const QString& source, const QString& target, bool copyPermissions) {
  QDir from(source);
  if (!from.exists()) return false;
  from.makeAbsolute();
  QDir to(target);
  if (!to.exists() && !to.mkpath(".")) return false;
  to.makeAbsolute();

  bool copied = false;
  const QFileInfoList entries =
      from.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QFileInfo& entry : entries) {
    const QString destination = to.filePath(entry.fileName());
    if (entry.isFile() || entry.isSymLink()) {
      // A pipe or device (or a link to one) is never copied: QFile would wait on it.
      if (orvex::platform::plainFileAt(entry.absoluteFilePath(), "copied file") && QFile::copy(entry.absoluteFilePath(), destination)) {
        copied = true;
        if (copyPermissions && QFile::setPermissions(destination, entry.permissions())) copied = true;
      }
    } else if (entry.isDir()) {
      copied = copyDir(entry.absoluteFilePath(), destination, copyPermissions) || copied;
    }
  }
  return copied;
}

}  // namespace Orvex
