#pragma once
// Chinese numerals of whole numbers ("一百零五", "十五万", "一十亿零一"),
// as the credit pages write quantities. A negative number gives "负" and
// the numeral of its magnitude. Hidden inside libcredit; any thread.

#include <QString>

namespace credit {

QString chineseNumeral(int number);

}  // namespace credit
