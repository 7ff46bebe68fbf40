/*
 * Turns typed text into the rows of a completion model. BuildCompleteModel gathers matches from
 * five sources (commands, formulas, stocks, blocks and the user's own blocks) into one vector,
 * orders the best of them and appends at most kCompleteRows rows. One string key decides the
 * order: match position first, then the priority of the source, then the text. Stocks travel as
 * indexes into a separate match list and are completed only when shown, so that list must live
 * until the rows are appended. Each row's first item carries JSON whose content_type tells what
 * kind of entry it is.
 */
#include "quote/facade/widgets/complete_model.h"

#include <QLocale>
#include <QObject>
#include <QRegularExpression>
#include <QStandardItemModel>

#include <algorithm>
#include <cstring>
#include <vector>

#include "formula/compiler/formula_records.h"
#include "formula/compiler/selfface.h"
#include "quote/comm/user_block.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_domain.h"
#include "quote/services/pinyin.h"
#include "quote/services/text_codec.h"

namespace Orvex {

namespace {

// A candidate in the making. A stock's name, kind label and JSON are made
// only once it is among the rows shown: its sort key (position, market,
// code) is never equal to another candidate's, so they never decide its
// place.
struct Candidate {
  CompleteContent content;
  int stock = -1;  // index into the stock matches while not made
  bool operator<(const Candidate& other) const { return content < other.content; }
};
using Candidates = std::vector<Candidate>;

// Priorities at equal match position.
constexpr int kCommandPriority = 0;
// The sets go up to 10, so formulas take 100 to 110 and stay ahead of the stocks at the same
// position.
constexpr int kFormulaPriority = 100;  // + set
constexpr int kStockPriority = 200;    // + market
constexpr int kBlockPriority = 400;
constexpr int kUserBlockPriority = 500;
constexpr uint32_t kHiddenFormula = 0x80;  // top bit of the status byte

// The field may be filled to its last byte without a terminator, so the length is bounded by the
// array size.
template <std::size_t N>
QString latinField(const char (&field)[N]) {
  return QString::fromLatin1(field, int(strnlen(field, N)));
}

// The QByteArray copy supplies the terminator that a full field would lack.
template <std::size_t N>
QString gbkField(const char (&field)[N]) {
  return fromGBK(QByteArray(field, int(strnlen(field, N))).constData());
}

// An empty text is found at position 0 of any candidate, so with nothing typed every searched
// entry matches.
int find(const QString& candidate, const QString& text) {
  return candidate.indexOf(text, 0, Qt::CaseInsensitive);
}

// The position in the first of `texts` that holds `text`, or -1.
int findFirst(const QStringList& texts, const QString& text) {
  // Order matters: the first text that matches wins, even if a later one matches nearer its start.
  // For "ab" in {"xab", "ab"} the result is 1, not 0.
  for (const QString& t : texts)
    if (const int at = find(t, text); at >= 0)
      return at;
  return -1;
}

void add(Candidates& out, int at, int priority, const QString& keyText, QString first,
         QString second, QString third, QJsonObject data) {
  out.push_back({{CompleteSortKey(at, priority, keyText), std::move(first), std::move(second),
                  std::move(third), std::move(data)}});
}

void addCommands(const COrvexGlobal& context, const QString& text, Candidates& out) {
  const QString label = QObject::tr("[功能键]");
  for (const CmdTable& c : context.CommandTable()) {
    const QString cmd = latinField(c.cmd);
    const int at = find(cmd, text);
    if (at < 0)
      continue;
    add(out, at, kCommandPriority, cmd,
        QString::fromUtf8(c.name, int(strnlen(c.name, sizeof c.name))), cmd, label,
        {{"content_type", 1},
         {"cmd", cmd},
         {"type", c.type},
         {"param1", c.param1},
         {"param2", c.param2},
         {"param3", c.param3},
         {"param4", c.param4}});
  }
}

void addFormulas(const COrvexGlobal& context, const QString& text, Candidates& out) {
  ISelfFace* face = context.SelfFace();
  if (!face)
    return;
  const struct {
    short set;
    QString label;
  } sets[] = {{0, QObject::tr("[指标]")},
              {1, QObject::tr("[选股]")},
              {2, QObject::tr("[交易]")},
              {10, QObject::tr("[组合]")}};
  for (const auto& s : sets) {
    const int count = face->GetSelfNum(s.set);
    for (int i = 0; i < count; ++i) {
      const SelfIndex* f = face->GetIndexInfo(s.set, i);
      // The cast makes the bit test independent of the sign of the status field. Entries without a
      // code are skipped as well.
      if (!f || (uint32_t(f->ndelstatus) & kHiddenFormula) || !f->code[0])
        continue;
      const QString name = gbkField(f->code), description = gbkField(f->name);
      // Spellings of the code come before those of the description, so the position in the code is
      // used when both match.
      const int at = findFirst(
          GetSpell(context.pytable(), name) + GetSpell(context.pytable(), description), text);
      if (at < 0)
        continue;
      // The offset is the index in the full set, with skipped entries counted, so GetIndexInfo
      // finds the same formula again from set and offset.
      add(out, at, kFormulaPriority + s.set, name, name, description, s.label,
          {{"content_type", 2}, {"set", s.set}, {"offset", i}, {"code", name}});
    }
  }
}

void addStocks(COrvexGlobal& context, const QString& text, QVector<tagCodeWithRelate>& matches,
               Candidates& out) {
  context.quoteLink().MatchStockCode(text, StockCodeType::all, matches);
  for (int i = 0; i < matches.size(); ++i) {
    const tagCodeWithRelate& s = matches[i];
    const QString code = latinField(s.code);
    // s.relate serves as the match position. The key must be built exactly as in StockCandidate,
    // and only the index is kept, since matches belongs to the caller.
    out.push_back(
        {{CompleteSortKey(s.relate, kStockPriority + s.setcode, code), code, QString(), QString(), QJsonObject()}, i});
  }
}

// Industry blocks are 200 + index, area blocks 100 + index, concept blocks
// 300 + index; other categories are not offered.
int blockType(const BlockData& block) {
  switch (block.category) {
    case BLOCK_INDUSTRY:
      return block.index + 200;
    case BLOCK_AREA:
      return block.index + 100;
    case BLOCK_CONCEPT:
      return block.index + 300;
    default:
      return -1;
  }
}

void addBlocks(const COrvexGlobal& context, const QString& text, Candidates& out) {
  const QString label = QObject::tr("[板块]");
  const QLocale locale;
  for (const BlockData* block : context.config().getAllBlock()) {
    const int at = findFirst(block->spellings, text);
    const int type = blockType(*block);
    if (at < 0 || type < 0)
      continue;
    // The name shown and sorted by depends on the locale, while the match above was made on the
    // stored spellings.
    const QString name = GetStockNameByLocale(block->stock, locale);
    add(out, at, kBlockPriority, name, name, QString(), label,
        {{"content_type", 4}, {"whichType", type}});
  }
}

void addUserBlocks(const COrvexGlobal& context, const QString& text, Candidates& out) {
  const QString label = QObject::tr("[自定义板块]");
  static const QRegularExpression space(QStringLiteral("\\s"));
  QVector<UserBlock> blocks;
  context.quoteLink().GetBlock(blocks);
  for (const UserBlock& b : blocks) {
    const QString name = userBlockText(b.name);
    // White space is removed before spelling, so a name of several words can be typed without its
    // spaces. The original name is still the one shown.
    QString packed = name;
    packed.remove(space);
    const int at =
        findFirst(QStringList{userBlockText(b.key)} + GetSpell(context.pytable(), packed), text);
    if (at < 0)
      continue;
    add(out, at, kUserBlockPriority, name, name, QString(), label,
        {{"content_type", 4}, {"whichType", int(b.id)}});
  }
}

QStandardItem* item(const QString& text) {
  auto* it = new QStandardItem(text);
  it->setEditable(false);
  return it;
}

}  // namespace

// The texts of the three columns settle equal keys. The JSON takes no part, so entries that differ
// only there have no fixed order between them.
bool CompleteContent::operator<(const CompleteContent& other) const {
  if (sortKey != other.sortKey)
    return sortKey < other.sortKey;
  if (first != other.first)
    return first < other.first;
  if (second != other.second)
    return second < other.second;
  return third < other.third;
}

// Zero padding makes text order agree with number order: "00000002" sorts before "00000010".
// Position 0, priority 201 and "600000" give "00000000-0201-600000" followed by 26 spaces. The
// position must not be negative and the priority must fit four digits, or the order breaks. Text
// longer than 32 characters is kept whole.
QString CompleteSortKey(int position, int priority, const QString& text) {
  // Built by hand: this runs for every match of every keystroke.
  QString key = QString::number(position).rightJustified(8, QLatin1Char('0'));
  // 14 is the fixed part: 8 digits, a dash, 4 digits and another dash.
  key.reserve(14 + std::max(32, text.size()));
  key += QLatin1Char('-');
  key += QString::number(priority).rightJustified(4, QLatin1Char('0'));
  key += QLatin1Char('-');
  key += text;
  if (text.size() < 32)
    key += QString(32 - text.size(), QLatin1Char(' '));
  return key;
}

CompleteContent StockCandidate(const COrvexGlobal& context, const tagCodeWithRelate& stock) {
  const QString code = latinField(stock.code);
  return {CompleteSortKey(stock.relate, kStockPriority + stock.setcode, code),
          code,
          GetStockNameByLocale(stock, QLocale()),
          GetStockTypeString(context, stock.setcode, stock.code),
          {{"content_type", 3},
           {"setcode", stock.setcode},
           {"code", code},
           {"nkey", qint64(stock.nkey)}}};
}

// The JSON sits on the first column only, so a reader has to go to column 0 of the row. The model
// takes ownership of the items.
void AppendCompleteRow(QStandardItemModel* model, const CompleteContent& content) {
  QStandardItem* head = item(content.first);
  head->setData(content.data, kCompleteDataRole);
  model->appendRow({head, item(content.second), item(content.third)});
}

void BuildCompleteModel(QString text, QStandardItemModel* model) {
  BuildCompleteModel(COrvexGlobal::Instance(), text, model);
}

// Rows are only appended, so a caller that reuses a model must clear it first.
void BuildCompleteModel(COrvexGlobal& context, const QString& text, QStandardItemModel* model) {
  if (!model)
    return;
  Candidates candidates;
  candidates.reserve(20000);
  addCommands(context, text, candidates);
  addFormulas(context, text, candidates);
  QVector<tagCodeWithRelate> matches;
  addStocks(context, text, matches, candidates);
  addBlocks(context, text, candidates);
  addUserBlocks(context, text, candidates);

  if (candidates.empty()) {
    QStandardItem* none = item(QObject::tr("未找到匹配项"));
    // The value -1 lets a consumer tell this notice from a real choice.
    none->setData(QJsonObject{{"content_type", -1}}, kCompleteDataRole);
    model->appendRow(none);
    return;
  }
  // Only the first rows are shown: order just those.
  const auto shown =
      candidates.begin() + std::min<std::ptrdiff_t>(kCompleteRows, candidates.size());
  // Everything from shown onwards is left in no particular order and must not be used as if
  // sorted.
  std::partial_sort(candidates.begin(), shown, candidates.end());
  for (auto c = candidates.begin(); c != shown; ++c)
    AppendCompleteRow(model,
                      c->stock < 0 ? c->content : StockCandidate(context, matches[c->stock]));
}

}  // namespace Orvex
