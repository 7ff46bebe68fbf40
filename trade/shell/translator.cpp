#include "trade/shell/translator.h"

#include <QCoreApplication>

QString CTranslator::format(QString text) {
  if (text.isEmpty()) return text;
  return QCoreApplication::translate("CTranslator", text.toUtf8().constData());
}
