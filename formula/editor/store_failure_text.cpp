#include "formula/editor/store_failure_text.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include "formula/compiler/store_failure.h"

namespace {

QString tr(const char* text) { return QCoreApplication::translate("CFormularGlobal", text); }

// SQLite's primary result codes in the user's words; others keep SQLite's text.
QString reasonOf(const StoreFailure& failure) {
  switch (failure.code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return tr("公式库文件只读,不能写入");
    case SQLITE_FULL:
      return tr("磁盘空间不足");
    case SQLITE_CANTOPEN:
      return tr("公式库文件无法打开");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return tr("公式库文件正被占用");
    case SQLITE_IOERR:
      return tr("公式库文件读写错误");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return tr("公式库文件已损坏");
    default:
      return QString::fromStdString(failure.message);
  }
}

}  // namespace

QString storeFailureReason() {
  const StoreFailure failure = LastStoreFailure();
  if (failure.empty()) return QString();
  return tr("原因: %1\n文件: %2").arg(reasonOf(failure), QString::fromStdString(failure.path));
}

QString storeFailureText(const QString& headline) {
  const QString reason = storeFailureReason();
  return reason.isEmpty() ? headline : headline + QLatin1Char('\n') + reason;
}
