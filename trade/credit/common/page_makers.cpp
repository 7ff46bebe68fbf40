#include "trade/credit/common/page_makers.h"

#include <QCoreApplication>
#include <QStringList>

#include <map>

namespace credit {
namespace {

std::map<QString, PageMaker>& makers() {
  static std::map<QString, PageMaker> table;
  return table;
}

}  // namespace

bool registerPageMaker(const char* pageClass, PageMaker maker) {
  if (maker)
    makers()[QString::fromLatin1(pageClass)] = std::move(maker);
  else
    makers().erase(QString::fromLatin1(pageClass));
  return true;
}

const PageMaker* findPageMaker(const QString& pageClass) {
  auto found = makers().find(pageClass);
  return found == makers().end() ? nullptr : &found->second;
}

QHash<QString, QString> pageArguments(const PageRow& row) {
  QHash<QString, QString> arguments;
  for (const QString& part : row.arguments.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const int equals = part.indexOf(QLatin1Char('='));
    if (equals < 0)
      arguments.insert(part.trimmed(), QString());
    else
      arguments.insert(part.left(equals).trimmed(), part.mid(equals + 1).trimmed());
  }
  return arguments;
}

bool pageFlag(const PageRow& row, const QString& key) {
  const QString value = pageArguments(row).value(key);
  return value == QLatin1String("true") || value == QLatin1String("1");
}

QString pageTitle(const PageRow& row) {
  return row.title ? QCoreApplication::translate("QObject", row.title) : QString();
}

}  // namespace credit
