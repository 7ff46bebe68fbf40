#include "trade/module/trade_helpers.h"

#include <QAbstractSpinBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtDebug>

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "common/dialogs/product_file.h"
#include "common/platform/apphome.h"
#include "trade/module/outside_encoder.h"
#include "trade/module/trade_settings.h"
#include "common/platform/file_kind.h"

namespace {

// Both callers reserve 12 bytes for the encoder's output.
constexpr int kEncodedRoom = 12;

QByteArray encodeWithLibrary(const QString& password) { return encodeWithDllEncode(password, kEncodedRoom); }

}  // namespace

namespace trade_module {
QByteArray EncodePasswordByPelvox(QString password) { return encodeWithLibrary(password); }
}  // namespace trade_module

EncryptedPwd::EncryptedPwd(const QString& password) : m_password(password) {}

void EncryptedPwd::run() {
  qDebug("EncryptedPwd::run()");
  m_encoded = QString::fromLatin1(encodeWithLibrary(m_password));
  emit sendNewPwd(m_encoded);
  qDebug("EncryptedPwd::run() 1");
  exec();
  qDebug("EncryptedPwd::run() 2");
}

std::string format(const char* fmt, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, fmt);
  va_list again;
  va_copy(again, args);
  const int needed = std::vsnprintf(buffer, sizeof buffer, fmt, args);
  va_end(args);
  std::string text;
  if (needed < 0) {
    text.clear();
  } else if (needed < static_cast<int>(sizeof buffer)) {
    text.assign(buffer, static_cast<size_t>(needed));
  } else {
    std::vector<char> large(static_cast<size_t>(needed) + 1);
    std::vsnprintf(large.data(), large.size(), fmt, again);
    text.assign(large.data(), static_cast<size_t>(needed));
  }
  va_end(again);
  return text;
}

bool copyDirectoryFiles(QString fromDir, QString toDir, bool coverFileIfExist) {
  QDir target(toDir);
  if (!target.exists() && !QDir().mkdir(target.absolutePath()))
    return false;
  const QFileInfoList entries = QDir(fromDir).entryInfoList();
  for (const QFileInfo& entry : entries) {
    if (entry.fileName() == QLatin1String(".") || entry.fileName() == QLatin1String(".."))
      continue;
    const QString destination = target.filePath(entry.fileName());
    if (entry.isDir()) {
      if (!copyDirectoryFiles(entry.filePath(), destination, coverFileIfExist))
        return false;
      continue;
    }
    // A pipe or device is never copied: QFile would wait on it.
    if (!orvex::platform::plainFileAt(entry.filePath(), "copied file"))
      continue;
    if (coverFileIfExist && target.exists(entry.fileName()))
      target.remove(entry.fileName());
    if (!QFile::copy(entry.filePath(), destination))
      return false;
  }
  return true;
}

QString getStringVersion() {
  return productFileVersion(orvex::platform::applicationHomePath() +
                                QStringLiteral("/config/product_info.dat"),
                            zocomm::tradeSettings().productInfoKey);
}

QString getUserMobileInfo() { return QString(); }

QWidget* CreateModuleWidget(QString, QString, QelmTrade::ITrade*) { return nullptr; }

bool IsWidgetEditable(QWidget* widget) {
  return qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget) ||
         qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
         qobject_cast<QKeySequenceEdit*>(widget);
}

bool isPressInt(QKeyEvent* event) {
  return event && event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9;
}

bool isPressFloat(QKeyEvent* event) {
  return isPressInt(event) || (event && event->key() == Qt::Key_Period);
}

bool isPressString(QKeyEvent* event) {
  return isPressInt(event) || (event && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z);
}

bool IsKeyEventAcceptable(QWidget* widget, QKeyEvent* event) {
  if (!widget || !event)
    return false;
  const QVariant type = widget->property("InputType");
  if (!type.isValid())
    return false;
  switch (type.toInt()) {
    case 1:
      return isPressInt(event);
    case 2:
      return isPressFloat(event);
    case 3:
      return isPressString(event);
    default:
      return false;
  }
}

QString hiddenZJ(QString number) {
  const int n = number.size();
  switch (n) {
    case 0:
    case 1:
      return number;
    case 2:
      return number.left(1) + QLatin1Char('*');
    case 3:
      return number.left(2) + QLatin1Char('*');
    case 4:
      return number.left(2) + QStringLiteral("**");
    default:
      return number.left(2) + QString(n - 4, QLatin1Char('*')) + number.right(2);
  }
}

QString getInputType(QString account) {
  const int n = account.size();
  const QChar first = n > 0 ? account.at(0) : QChar();
  if (n == 10 && first == QLatin1Char('0'))
    return QStringLiteral("SZ");
  if (n == 10 && first == QLatin1Char('A'))
    return QStringLiteral("SH");
  if (n == 10 && first == QLatin1Char('C'))
    return QStringLiteral("SHB");
  if (n < 12)
    return QStringLiteral("1");
  if (n == 16 && account.startsWith(QLatin1String("65")))
    return QStringLiteral("1");
  if (n >= 15)
    return QStringLiteral("7");
  if (n == 14)
    return QStringLiteral("OTCQ");
  return QStringLiteral("0");
}

namespace {

QString zeroPadded(const QString& text, int width) {
  return QString(qMax(0, width - text.size()), QLatin1Char('0')) + text;
}

}  // namespace

QString getLongCustid(QString custid, QString prefix) {
  if (custid.isEmpty() || prefix.isEmpty())
    return QString();
  return prefix + zeroPadded(custid, 12);
}

QString getLongFundid(QString fundid, QString orgid, QString kind) {
  if (fundid.isEmpty() || orgid.isEmpty() || kind.isEmpty())
    return QString();
  return kind + orgid + zeroPadded(fundid, 10);
}

QString longFundToShort(QString longFundid) {
  bool ok = false;
  const int value = longFundid.right(10).toInt(&ok, 10);
  return ok ? QString::number(value) : QStringLiteral("0");
}
