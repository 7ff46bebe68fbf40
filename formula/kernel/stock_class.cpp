/*
 * Sorts a stock code into a numbered class by its first one or two characters, with the numeric
 * value of the code deciding two cases of market 1.
 */
#include "formula/kernel/stock_class.h"

#include <cstdlib>

namespace {

int16_t classOfMarket0(char c0, char c1)
{
    switch (c0) {
    case '0':
        return c1 == '0' ? 0 : (c1 == '3' || c1 == '8') ? 1 : 9;
    case '1':
        switch (c1) {
        case '0': return 2;
        case '1': return 3;
        case '2': return 4;
        case '3': return 5;
        case '7':
        case '8': return 6;
        default: return 9;
        }
    case '2':
        return 7;
    case '3':
        return c1 == '9' ? 9 : 8;
    default:
        return 9;
    }
}

int16_t classOfMarket1(const char* code, char c0, char c1)
{
    // In market 1, "000300" parses to 300 and gives 12, while "000016" parses to 16 and gives 18.
    const long number = std::strtol(code, nullptr, 10);
    switch (c0) {
    case '0': return number > 30 ? 12 : 18;
    case '1': return 13;
    case '2': return 15;
    case '5': return 16;
    case '6': return 10;
    case '7': return c1 == '0' ? 11 : (c1 == '5' || c1 == '7') ? 12 : 18;
    case '9': return number < 999000 ? 17 : 18;
    default: return 18;
    }
}

}  // namespace

int16_t StockClassOf(int16_t market, const char* code)
{
    if ((market != 0 && market != 1) || code == nullptr)
        return -1;
    const char c0 = code[0];
    // An empty code is not read past its terminator and ends as 9 or 18.
    const char c1 = c0 ? code[1] : '\0';
    return market == 0 ? classOfMarket0(c0, c1) : classOfMarket1(code, c0, c1);
}
