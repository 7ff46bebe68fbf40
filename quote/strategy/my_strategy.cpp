// The plan operations of the stock-picking engine and its plan stream.
#include "quote/strategy/my_strategy.h"

#include <QIODevice>

#include "formula/compiler/selfface.h"
#include "formula/kernel/calc_kernel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/strategy/strategy_check.h"

namespace Orvex {

MyStrategy::MyStrategy() : MyStrategy(&COrvexGlobal::Instance()) {}

// Setcode 0 is a market in use, so a zeroed m_curGp could pass for a stock; -1 marks that none is
// set yet.
MyStrategy::MyStrategy(COrvexGlobal* context) : context_(context) {
  m_curGp.setcode = -1;
  m_pKernel = NewCalcKernel();
}

MyStrategy::~MyStrategy() {
  DelCalcKernel(m_pKernel);
  DelCalcKernel(trendKernel_);
}

namespace {

// Kinds 0, 1 and 3 take their formula from the catalogue. Kind 2 does not, so it never gets a
// formulaCode and the follow-up methods pass over it.
bool formulaKind(int kind) { return kind == 0 || kind == 1 || kind == 3; }

// The code of a formula condition's formula as the catalogue now holds it.
QByteArray formulaCodeOf(COrvexGlobal* context, const SingleCon& con) {
  ISelfFace* face = context ? context->SelfFace() : nullptr;
  const SelfIndex* record = face && formulaKind(con.nKind) ? face->GetIndexInfo(short(con.nKind), con.nCode) : nullptr;
  // The length is bounded by the field, so a code that fills it without a closing zero is still
  // read correctly. Without a context, catalogue or record the result is empty.
  return record ? QByteArray(record->code, int(qstrnlen(record->code, sizeof record->code))) : QByteArray();
}

}  // namespace

void MyStrategy::AddSingleCon(SingleCon& con) {
  // The code is stored in a copy, leaving the caller's condition as it was. It has to be taken
  // now, while nCode still points at the right formula, because followFormulaStore later searches
  // by it.
  SingleCon added = con;
  added.formulaCode = formulaCodeOf(context_, con);
  m_curPlans.myCons.append(added);
}

QStringList MyStrategy::followFormulaStore() {
  ISelfFace* face = context_ ? context_->SelfFace() : nullptr;
  QStringList gone;
  if (!face)
    return gone;
  for (SingleCon& con : m_curPlans.myCons) {
    if (!formulaKind(con.nKind) || con.formulaCode.isEmpty())
      continue;
    // The lookup takes a writable buffer; the local copy keeps the stored code out of its reach.
    QByteArray code = con.formulaCode;
    const int at = face->GetIndexNo(short(con.nKind), code.data());
    // Reported only on the change from found to lost: a second call finds nCode already -1 and
    // stays silent. conditionsWithoutFormula lists the ones still lost.
    if (at < 0 && con.nCode >= 0)
      gone << con.strText;
    con.nCode = at;
  }
  return gone;
}

QStringList MyStrategy::conditionsWithoutFormula() const {
  QStringList gone;
  for (const SingleCon& con : m_curPlans.myCons)
    if (formulaKind(con.nKind) && !con.formulaCode.isEmpty() && con.nCode < 0)
      gone << con.strText;
  return gone;
}

void MyStrategy::DelSingleCon(int index) {
  if (index < 0 || index >= m_curPlans.myCons.size())
    return;
  m_curPlans.myCons.remove(index);
  if (m_bSort && !m_iSort.empty())
    DelSortCon(index);
}

void MyStrategy::AddSortCon(int index) {
  m_iSort.push_back(int16_t(index));
  m_aMapSort.emplace_back();
  m_bSort = true;
}

// Expects the condition to be gone from the plan already, and m_iSort to be ascending. Entries
// behind the removed position move down by one: with {1, 3}, deleting 1 gives {2}, and deleting 2
// gives {1, 2}.
void MyStrategy::DelSortCon(int index) {
  // Entry i of m_aMapSort is the top list of m_iSort[i], so both must shrink together.
  STRATEGY_CHECK("DelSortCon", m_iSort.size() == m_aMapSort.size());
  for (size_t i = 0; i < m_iSort.size(); ++i) {
    if (m_iSort[i] == index) {
      m_iSort.erase(m_iSort.begin() + long(i));
      m_aMapSort.erase(m_aMapSort.begin() + long(i));
      for (size_t j = i; j < m_iSort.size(); ++j)
        --m_iSort[j];
      break;
    }
    if (m_iSort[i] > index) {
      for (size_t j = i; j < m_iSort.size(); ++j)
        --m_iSort[j];
      break;
    }
  }
  if (m_iSort.empty())
    m_bSort = false;
}

bool MyStrategy::IsSort() {
  for (int i = 0; i < m_curPlans.myCons.size(); ++i) {
    const int16_t op = m_curPlans.myCons[i].sProc;
    // Operators 3 to 5 rank stocks instead of testing a bar; they have no entry in UConProc.
    if (op >= 3 && op <= 5)
      AddSortCon(i);
  }
  return HasSortCon();
}

bool MyStrategy::GetConsInfo() const { return int(m_iSort.size()) != m_curPlans.myCons.size(); }

void MyStrategy::GetListStrings(QStringList& list) const {
  list.clear();
  for (const SingleCon& con : m_curPlans.myCons)
    list.append(con.strText);
}

bool MyStrategy::CompCurCon(QString& text) const {
  for (const SingleCon& con : m_curPlans.myCons) {
    if (con.strText == text)
      return true;
  }
  return false;
}

QDateTime MyStrategy::ParseCalcDate() const {
  int latest = -1;
  for (const SingleCon& con : m_curPlans.myCons)
    latest = std::max(latest, int(con.nDate));
  if (latest < 0)
    return QDateTime();
  // Splits yyyymmdd: 20240315 gives 2024, then 202403 % 100 = 3, then 15. A plan with no date of 0
  // or more has returned a null QDateTime above.
  return QDateTime(QDate(latest / 10000, latest / 100 % 100, latest % 100), QTime(0, 0));
}

bool MyStrategy::needDownload() {
  m_bNeedDown = false;
  for (const SingleCon& con : m_curPlans.myCons) {
    if (con.nKind != 2)
      m_bNeedDown = true;
  }
  return m_bNeedDown;
}

bool MyStrategy::ParsCurCon(int index) {
  if (index < 0 || index >= m_curPlans.myCons.size())
    return false;
  const SingleCon& con = m_curPlans.myCons[index];
  ISelfFace* formulas = context_ ? context_->SelfFace() : nullptr;
  if (!formulas || !formulas->GetIndexInfo(short(con.nKind), con.nCode))
    return false;
  const int16_t op = con.sProc;
  switch (con.nKind) {
    case 0: return op >= 0 && op <= 11;
    case 1: return op == -1;
    // For the remaining kinds a ranking operator is valid only once a ranking condition has been
    // registered, so IsSort or AddSortCon must run first.
    default: return op < 3 || op > 5 || m_bSort;
  }
}

bool MyStrategy::SLPlan(QDataStream& stream) {
  QIODevice* device = stream.device();
  if (!device)
    return false;
  if (device->isWritable()) {
    stream << int32_t(m_curPlans.myCons.size());
    for (const SingleCon& con : m_curPlans.myCons)
      con.Serialize(stream);
    stream << m_curPlans.strScript;
    return stream.status() == QDataStream::Ok;
  }
  int32_t count = 0;
  stream >> count;
  // The count is checked before the loop, so a damaged stream cannot drive it beyond the limit.
  if (stream.status() != QDataStream::Ok || count < 0 || count > kMaxPlanConditions)
    return false;
  // Conditions gather here and reach the plan only after the script has been read too, which keeps
  // a failure halfway from leaving a partial plan.
  QVector<SingleCon> read;
  for (int32_t i = 0; i < count; ++i) {
    SingleCon con;
    if (!con.Serialize(stream))
      return false;
    read.append(con);
  }
  QString script;
  stream >> script;
  if (stream.status() != QDataStream::Ok)
    return false;
  for (SingleCon& con : read)
    con.formulaCode = formulaCodeOf(context_, con);
  m_curPlans.myCons += read;
  m_curPlans.strScript = script;
  return true;
}

}  // namespace Orvex
