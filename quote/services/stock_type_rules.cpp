// Kind bits and kind labels of Shenzhen and Shanghai codes by prefix.

#include "quote/services/stock_type_rules.h"

#include <QtGlobal>

namespace Orvex::detail {

namespace {

// Every matching row sets its bit, so row order does not matter and prefixes may overlap: 300750
// gets bits 1 and 4, 180101 gets 9 and 10, 369999 gets 39 and 40. A bracket stands for one digit,
// so "10[4-79]" covers 104 to 107 and 109. The bits here lie within 1 to 40 and Shanghai's start
// at 41, so a set bit other than 0 also tells the market.
const KindRule kShenzhenKinds[] = {
    {1, "00[0-4],30"}, {2, "39,980"}, {4, "30"}, {5, "20"}, {6, "1[56]"}, {7, "150"},
    {8, "159"}, {9, "18"}, {10, "180"}, {11, "10[0-2]"}, {12, "108[23]"},
    {13, "10[4-79],191"}, {14, "1119"}, {15, "112,149"}, {16, "1175"}, {17, "1189"},
    {18, "114,118[4-8]"}, {19, "112[0-7],114[23],118[3-9]"}, {20, "1110"},
    {21, "1194,121"}, {22, "116,119[0-2],13[7-9]"}, {23, "12[378]"}, {25, "120"},
    {26, "117[01]"}, {27, "115"}, {28, "108[689]"}, {30, "03[0-2]"}, {31, "03[89]"},
    {32, "28"}, {33, "38"}, {34, "08"}, {35, "131"}, {36, "07"}, {37, "37"}, {38, "140"},
    {39, "36"}, {40, "369999"},
};

// Bits must stay below 192, the size of the kind set. The same digits can mean something else than
// in Shenzhen: 000001 gets bit 41 here and bit 1 there. General and narrower rows both count, so
// 688001 gets 104 and 105, and 888880 gets 160 and 165. Bits 41 and 165 feed testzs, so changing
// their prefixes changes which codes are reported as an index.
const KindRule kShanghaiKinds[] = {
    {41, "000"}, {42, "009,01[09],100[0-8]"}, {43, "018"}, {44, "020"}, {45, "09[019]"},
    {46, "1009,182[01]"}, {47, "10[23],104[5-9],1059,153"}, {48, "104[0-4],154"},
    {49, "105[0-6]"}, {50, "1057"}, {51, "1058"}, {52, "106,14[18],158,161"}, {53, "107"},
    {54, "108"}, {55, "110[0-7]"}, {56, "110[89]"}, {57, "126"}, {58, "11[03]"},
    {59, "122[0-4],123[0-4],155"}, {60, "12[0479],122[6-9],139,152"},
    {61, "121,123[5-9],131,14[269],15[69],165"}, {62, "125"}, {63, "128"},
    {64, "130,14[07],157,160"}, {65, "137[0-4]"}, {66, "132"}, {67, "133"},
    {68, "134,144,164"}, {69, "136,143,163"}, {70, "145,15[01],16[267]"}, {71, "135[0-4]"},
    {72, "135[5-9]"}, {73, "138[0-4]"}, {74, "181,19[01]"}, {75, "192"}, {76, "1930"},
    {77, "201"}, {78, "202"}, {79, "203"}, {80, "204"}, {81, "205"}, {82, "206"},
    {83, "207"}, {84, "310"}, {85, "330"}, {86, "360"}, {87, "55,588"}, {88, "500"},
    {89, "50[12]"}, {90, "502"}, {92, "51[0235],588"}, {93, "5113"}, {94, "511[0-24-9]"},
    {95, "518"}, {96, "508"}, {97, "519"}, {98, "521"}, {99, "522"}, {100, "523"},
    {101, "524"}, {102, "580"}, {103, "582"}, {104, "6"}, {105, "68[89]"},
    {107, "700,742,760"}, {108, "701"}, {109, "702,762"}, {110, "703"},
    {111, "704,753,764"}, {112, "705"}, {113, "706"}, {114, "709"}, {115, "73[02],780"},
    {116, "731,781"}, {117, "734,740,790"}, {118, "735,75181"}, {119, "736,741,791"},
    {120, "737,74[78]"}, {121, "738,752,788"}, {122, "739"}, {123, "733,754,783"},
    {124, "743,755,793"}, {125, "744,756,794"}, {126, "745"}, {127, "746"}, {128, "749"},
    {129, "750"}, {130, "751[01]"}, {131, "751[23]"}, {132, "751[45],7519[0-6]"},
    {133, "75180"}, {135, "7519[7-9]"}, {136, "7518[5-9]"}, {137, "7590"}, {138, "7580"},
    {139, "770"}, {140, "771"}, {141, "772"}, {142, "773"}, {143, "785"}, {144, "787"},
    {145, "789"}, {146, "795"}, {147, "796"}, {148, "799970"}, {149, "799981"},
    {150, "799982"}, {151, "799983"}, {152, "799984"}, {153, "799988"}, {154, "799991"},
    {155, "799993"}, {156, "799996"}, {157, "799997"}, {158, "799998"}, {159, "799999"},
    {160, "888"}, {161, "900"}, {162, "938"}, {163, "939"}, {164, "970"}, {165, "8"},
};

// Only the first matching row counts, so a longer prefix has to stand above a shorter one that
// covers it: with "36" above "369999", the code 369999 would never reach its own label.
// QT_TRANSLATE_NOOP marks the text for translation in the context QObject but leaves the plain
// literal in the table, so the label has to be translated in that context when shown.
const LabelRule kShenzhenLabels[] = {
    {"00", QT_TRANSLATE_NOOP("QObject", "[A股]")},
    {"03[0-2]", QT_TRANSLATE_NOOP("QObject", "[认购权证]")},
    {"03[89]", QT_TRANSLATE_NOOP("QObject", "[认沽权证]")},
    {"07", QT_TRANSLATE_NOOP("QObject", "[A股增发]")},
    {"08", QT_TRANSLATE_NOOP("QObject", "[配股权证]")},
    {"10[0-2]", QT_TRANSLATE_NOOP("QObject", "[国债]")},
    {"10[4-7],109,191", QT_TRANSLATE_NOOP("QObject", "[地方债]")},
    {"108[23]", QT_TRANSLATE_NOOP("QObject", "[贴现国债]")},
    {"108[689]", QT_TRANSLATE_NOOP("QObject", "[金融债券]")},
    {"1110", QT_TRANSLATE_NOOP("QObject", "[企业债]")},
    {"1119", QT_TRANSLATE_NOOP("QObject", "[政府债券]")},
    {"112,114,118[3-8],149", QT_TRANSLATE_NOOP("QObject", "[公司债券]")},
    {"1189", QT_TRANSLATE_NOOP("QObject", "[次级债券]")},
    {"1175", QT_TRANSLATE_NOOP("QObject", "[短期债券]")},
    {"115,12[378]", QT_TRANSLATE_NOOP("QObject", "[可转债]")},
    {"116,119[0-24],121,13[7-9]", QT_TRANSLATE_NOOP("QObject", "[资产债券]")},
    {"117[01],120", QT_TRANSLATE_NOOP("QObject", "[可交换债券]")},
    {"131", QT_TRANSLATE_NOOP("QObject", "[逆回购]")},
    {"140", QT_TRANSLATE_NOOP("QObject", "[优先股]")},
    {"150", QT_TRANSLATE_NOOP("QObject", "[分级基金]")},
    {"159", QT_TRANSLATE_NOOP("QObject", "[ETF基金]")},
    {"15[1-8],18[1-9]", QT_TRANSLATE_NOOP("QObject", "[基金]")},
    {"16", QT_TRANSLATE_NOOP("QObject", "[LOF基金]")},
    {"180", QT_TRANSLATE_NOOP("QObject", "[REITs基金]")},
    {"20", QT_TRANSLATE_NOOP("QObject", "[B股]")},
    {"28", QT_TRANSLATE_NOOP("QObject", "[B股权证]")},
    {"30", QT_TRANSLATE_NOOP("QObject", "[创业板]")},
    {"37", QT_TRANSLATE_NOOP("QObject", "[创业板增发]")},
    {"38", QT_TRANSLATE_NOOP("QObject", "[创业板权证]")},
    {"369999", QT_TRANSLATE_NOOP("QObject", "[密码服务]")},
    {"36", QT_TRANSLATE_NOOP("QObject", "[网络投票]")},
    {"39,98", QT_TRANSLATE_NOOP("QObject", "[指数]")},
    {"9", QT_TRANSLATE_NOOP("QObject", "[期权]")},
};

// Order matters for "68" above "6" and "888" above "8": 688001 would otherwise get the A-share
// label and 888880 the block-index one. Not every kind has a label: 204001 sets kind bit 80 but
// matches no row here.
const LabelRule kShanghaiLabels[] = {
    {"000", QT_TRANSLATE_NOOP("QObject", "[指数]")},
    {"009,01[09]", QT_TRANSLATE_NOOP("QObject", "[国债]")},
    {"018", QT_TRANSLATE_NOOP("QObject", "[金融债券]")},
    {"02", QT_TRANSLATE_NOOP("QObject", "[贴现国债]")},
    {"11[03]", QT_TRANSLATE_NOOP("QObject", "[可转债]")},
    {"12", QT_TRANSLATE_NOOP("QObject", "[企业债]")},
    {"132", QT_TRANSLATE_NOOP("QObject", "[可交换债券]")},
    {"130,14[07],157,160", QT_TRANSLATE_NOOP("QObject", "[地方债]")},
    {"136,15[25],163", QT_TRANSLATE_NOOP("QObject", "[公司债券]")},
    {"143", QT_TRANSLATE_NOOP("QObject", "[公司债]")},
    {"360", QT_TRANSLATE_NOOP("QObject", "[优先股]")},
    {"50[12]", QT_TRANSLATE_NOOP("QObject", "[LOF基金]")},
    {"508", QT_TRANSLATE_NOOP("QObject", "[REITs基金]")},
    {"51[0-8],588", QT_TRANSLATE_NOOP("QObject", "[ETF基金]")},
    {"519", QT_TRANSLATE_NOOP("QObject", "[基金]")},
    {"68", QT_TRANSLATE_NOOP("QObject", "[科创板]")},
    {"6", QT_TRANSLATE_NOOP("QObject", "[A股]")},
    {"750", QT_TRANSLATE_NOOP("QObject", "[国债承销]")},
    {"751", QT_TRANSLATE_NOOP("QObject", "[债券分销]")},
    {"888", QT_TRANSLATE_NOOP("QObject", "[标准券]")},
    {"8", QT_TRANSLATE_NOOP("QObject", "[板块指数]")},
    {"900", QT_TRANSLATE_NOOP("QObject", "[B股]")},
};

// Taking the array by reference lets N be deduced, so an added row is counted without any other
// edit. The result only points at the rows, which have static storage and stay valid for the whole
// run.
template <class Rule, int N>
RuleTable<Rule> table(const Rule (&rules)[N]) {
  return {rules, N};
}

}  // namespace

RuleTable<KindRule> KindRules(short setcode) {
  if (setcode == 0)
    return table(kShenzhenKinds);
  if (setcode == 1)
    return table(kShanghaiKinds);
  // With a null pointer and count 0, begin() equals end(), so a loop over the rules of market 2,
  // for example, runs zero times without a null test.
  return {nullptr, 0};
}

RuleTable<LabelRule> LabelRules(short setcode) {
  if (setcode == 0)
    return table(kShenzhenLabels);
  if (setcode == 1)
    return table(kShanghaiLabels);
  // No row can match in an empty table, so these markets get no label from here.
  return {nullptr, 0};
}

}  // namespace Orvex::detail
