#include "trade/credit/common/chinese_numeral.h"

namespace credit {

namespace {

const char* const kDigits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
// By position from the right; int has at most ten digits.
const char* const kPlaces[] = {"", "十", "百", "千", "万", "十", "百", "千", "亿", "十"};

QString magnitudeNumeral(const QString& digits) {
  const int length = digits.size();
  int trailing = 0;
  while (trailing < length - 1 && digits.at(length - 1 - trailing) == QLatin1Char('0')) ++trailing;
  QString out;
  bool previousZero = false;
  for (int i = 0; i < length - trailing; ++i) {
    const int place = length - 1 - i;
    const int digit = digits.at(i).digitValue();
    if (digit == 0) {
      if (place == 4 || place == 8)
        out += QString::fromUtf8(kPlaces[place]) + QStringLiteral("零");
      else if (!previousZero)
        out += QStringLiteral("零");
      previousZero = true;
      continue;
    }
    // 十 rather than 一十 leading a number of two or six digits.
    if (i == 0 && digit == 1 && (length == 2 || length == 6))
      out += QString::fromUtf8(kPlaces[place]);
    else
      out += QString::fromUtf8(kDigits[digit]) + QString::fromUtf8(kPlaces[place]);
    previousZero = false;
  }
  if (trailing >= 5 && trailing <= 7) out += QStringLiteral("万");
  if (trailing == 9) out += QStringLiteral("亿");
  out.replace(QStringLiteral("零十"), QStringLiteral("十"));
  out.replace(QStringLiteral("零百"), QStringLiteral("百"));
  out.replace(QStringLiteral("零千"), QStringLiteral("千"));
  out.replace(QStringLiteral("零万"), QStringLiteral("万"));
  out.replace(QStringLiteral("亿万"), QStringLiteral("亿"));
  return out;
}

}  // namespace

QString chineseNumeral(int number) {
  if (number == 0) return QStringLiteral("零");
  // In 64 bits, so the magnitude of the smallest int is representable.
  const qint64 value = number;
  if (value < 0) return QStringLiteral("负") + magnitudeNumeral(QString::number(-value));
  return magnitudeNumeral(QString::number(value));
}

}  // namespace credit
