// The P-code interpreter: one run of a formula's program over the whole
// series (bar -1) or over one bar.
#include "formula/kernel/ccalc_kernel.h"

#include "formula/kernel/run_plan.h"

#include "formula/kernel/kernel_symbols.h"
#include "formula/kernel/pcode_loops.h"
#include "formula/kernel/pcode_values.h"
#include "formula/kernel/quote_time.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace calvex;

namespace {

// DirectExcutePCode counts itself in before testing this, so 50 nested runs on one kernel proceed
// and the 51st returns false.
constexpr int kMaxRunDepth = 50;
// Compiled code jumps only forward, so a run executes each instruction at
// most once; damaged stored code may jump back for ever.
constexpr size_t kMaxPasses = 64;
const char kEndlessRun[] = "公式代码已损坏: 运行不能结束";

}  // namespace

// The state of one run. Values are computed for the bars [m_first, m_end), while anything that
// needs a single value, such as a number result or a jump condition, is read at m_cur. The
// operator methods take no operands as arguments: run() or chain() sets m_a first, and the
// operators also read m_b and m_c.
class PCodeRun {
public:
    // With 200 bars, bar -1 gives the window [0, 200) and m_cur 199, so number results take the
    // last bar's value. Bar 7 gives [7, 8) and m_cur 7.
    PCodeRun(CCalcKernel& k, FormularC& f, ICalcEnviron* env, int bar)
        : m_k(k), m_f(f), m_env(env), m_bar(bar), m_n(env->nDataNum) {
        if (bar < 0) {
            m_first = 0;
            m_end = m_n;
            m_cur = m_n > 0 ? m_n - 1 : 0;
        } else {
            m_first = bar;
            m_end = std::min(bar + 1, m_n);
            m_cur = bar;
        }
    }

    // Returns false when a call fails, a jump leaves the program at its front or the budget runs
    // out. Results already written by then stay in the symbols.
    bool run() {
        const std::vector<P_Code*>& code = m_f.vPCode;
        const std::vector<uint8_t>* skip = m_f.pPlan ? &m_f.pPlan->skip : nullptr;
        // The previous run left each versioned variable on its last assignment's series. Code that
        // reads the variable before its first assignment here must see the first version instead.
        if (m_f.pPlan)
            for (const RunPlan::SeriesVersion& v : m_f.pPlan->versionFirst)
                useVersion(v);
        // A program of 9 instructions may take 64 * 10 = 640 passes. Skipped instructions count
        // too, because the counter rises before the skip test.
        const size_t budget = kMaxPasses * (code.size() + 1);
        size_t executed = 0;
        for (m_i = 0; m_i < int(code.size()); ++m_i) {
            if (++executed > budget) {
                m_k.m_Formular.strMsg = kEndlessRun;
                return false;
            }
            const P_Code* c = code[size_t(m_i)];
            // A skip list shorter than the code is allowed: instructions past its end run
            // normally.
            if (skip && size_t(m_i) < skip->size() && (*skip)[size_t(m_i)]) {
                // Repeats an earlier instruction whose series it shares, or
                // runs with a chain.
                if (c->nOp == op::kFuc)
                    m_pushed.clear();
                continue;
            }
            // The instruction that carries a chain index runs all members of that chain here.
            // chainAt has no length test like the one on skip, so it must cover the whole program.
            if (skip && m_f.pPlan->chainAt[size_t(m_i)] >= 0) {
                chain(size_t(m_f.pPlan->chainAt[size_t(m_i)]));
                if (m_failed)
                    return false;
                continue;
            }
            m_a = operand(c, 0);
            m_b = operand(c, 1);
            m_c = operand(c, 2);
            // m_failed is tested apart from the result because lazy() can only record a failure,
            // and the operator that called it still finishes and returns true.
            if (!step(c->nOp) || m_failed)
                return false;
            // A jump stores its target minus one for the loop's increment to make up. Target 0
            // leaves -1, which is valid, whereas target -3 leaves -4 and would index before the
            // code.
            if (m_i < -1)  // a jump before the first instruction
                return false;
        }
        return true;
    }

private:
    // An index that is negative or past the symbol table gives null, which step() treats as an
    // absent operand.
    SymbolInfo* operand(const P_Code* c, int w) const {
        const int32_t idx = codeOperand(c, w);
        return idx >= 0 && size_t(idx) < m_f.vSymbol.size() ? m_f.vSymbol[size_t(idx)] : nullptr;
    }
    // Must run before operandOf(), since an Operand holds the series pointer or number as it was
    // when taken and would miss a value the call provides.
    void lazy(SymbolInfo* s) {
        if (s && !m_k.CallNameIsFunc(s, m_env, &m_f, m_env, m_bar))
            m_failed = true;
    }
    // Number operands are spread over the run's window only.
    double* series(int which, SymbolInfo* s) {
        if (!m_scratch)  // rarely needed: numbers are read as numbers
            m_scratch = &m_k.scratchFor(size_t(std::max(m_k.m_nMaxAlloc, m_n) + 100));
        // The scratch array is used only when s has no series. Otherwise the symbol's own array
        // comes back, and writing through the result changes the symbol.
        return toDoubleRange(m_first, m_end, (*m_scratch)[size_t(which)].data(), s);
    }
    // Where a series result goes: A's own array or its selected sub-output.
    double* target() {
        // A number result gets a scratch series filled with its present value. Bars an operator
        // leaves out therefore hold the old number, and place() has to copy the result back.
        if (m_a->cType == kTypeSeries && seriesOf(m_a))
            return seriesOf(m_a);
        return series(0, m_a);
    }

    // Points a versioned variable at the series of one of its versions.
    void useVersion(const RunPlan::SeriesVersion& v) {
        // Only the pointer in slot 0 changes and no bars are copied. A version without a symbol or
        // series is passed over, so the variable stays on the series it has.
        if (v.symbol >= 0 && size_t(v.series) < m_f.vVersionSeries.size() && m_f.vVersionSeries[size_t(v.series)])
            setSlot(m_f.vSymbol[size_t(v.symbol)], 0, m_f.vVersionSeries[size_t(v.series)]);
    }
    bool step(uint32_t op);
    void chain(size_t at);
    void arithmetic(uint32_t op);
    void divide();
    void compare(uint32_t op);
    void logical(uint32_t op);
    void notOp();
    void stepOp(double delta);
    void unary();
    void assign();
    void reference();
    void jumpIfNot();
    void jumpIfEqual();
    void place(double* a);

    CCalcKernel& m_k;
    FormularC& m_f;
    ICalcEnviron* m_env;
    int m_bar;
    int m_n;
    int m_first = 0, m_end = 0, m_cur = 0;
    // Index of the current instruction; the jump operators change it, and plan data such as
    // ownCallKey and versionAt is looked up by it.
    int m_i = 0;
    SymbolInfo *m_a = nullptr, *m_b = nullptr, *m_c = nullptr;
    std::array<std::vector<double>, 3>* m_scratch = nullptr;
    // Arguments gathered by kPush, in program order, for the next kFuc. Each kFuc empties the
    // list, even a skipped one, or its arguments would leak into the following call.
    std::vector<SymbolInfo*> m_pushed;
    bool m_failed = false;  // a referenced formula could not run
};

// An operator whose needed operands are absent does nothing and still returns true. Only kFuc and
// kFrf can return false.
bool PCodeRun::step(uint32_t code) {
    switch (code) {
    case op::kAdd: case op::kSub: case op::kMul: case op::kMod:
        if (m_a && m_b && m_c)
            arithmetic(code);
        return true;
    case op::kDiv:
        if (m_a && m_b && m_c)
            divide();
        return true;
    case packOpcode("!"):
        if (m_a && m_b)
            notOp();
        return true;
    case op::kLt: case op::kGt: case op::kLe: case op::kGe: case op::kEq: case op::kNe:
        if (m_a && m_b && m_c)
            compare(code);
        return true;
    case op::kAnd: case op::kOr:
        if (m_a && m_b && m_c)
            logical(code);
        return true;
    case op::kInc: case op::kDec:
        if (m_a && m_b)
            stepOp(code == op::kInc ? 1 : -1);
        return true;
    case op::kUna:
        if (m_a && m_b && m_c)
            unary();
        return true;
    case op::kOut: case op::kLet:
        if (m_a && m_c)
            assign();
        return true;
    case op::kRef:
        if (m_a && m_b && m_c)
            reference();
        return true;
    case op::kPush:
        if (m_a)
            m_pushed.push_back(m_a);
        return true;
    case op::kFuc: {
        bool ok = true;
        // The callee is a function named by B or else a formula named by A. If it is neither, the
        // arguments are dropped and the run goes on.
        if (m_b && m_b->cRefKind == kRefFunction) {
            const RunPlan* plan = m_f.pPlan.get();
            // Only a call marked in ownCallKey passes its instruction index; the others pass -1.
            const bool own = plan && size_t(m_i) < plan->ownCallKey.size() && plan->ownCallKey[size_t(m_i)];
            ok = m_k.callFunction(m_f, m_env, m_a, m_b, m_pushed, m_bar, own ? m_i : -1);
        }
        else if (m_a && m_a->cRefKind == kRefFormula)
            ok = m_k.callFormula(m_f, m_env, m_a, m_pushed, m_bar);
        m_pushed.clear();
        return ok;
    }
    case op::kFrf:
        return !(m_a && m_c) || m_k.referFormula(m_f, m_env, m_a, m_c, m_bar);
    case op::kJmp:
        // One less than the target, because the loop in run() increments m_i before the next
        // instruction.
        if (m_a)
            m_i = symbolInt(m_a) - 1;
        return true;
    case op::kJnt:
        if (m_a && m_c)
            jumpIfNot();
        return true;
    case op::kJe:
        if (m_a && m_b && m_c)
            jumpIfEqual();
        return true;
    default:
        return true;  // LBL, NOP, POP, bit operators and unknown codes
    }
}

// The result array may also be an operand, as in A:=A+1, because elementLoop reads both operands
// of a bar before writing it. A missing operand makes the result NaN.
void PCodeRun::arithmetic(uint32_t code) {
    lazy(m_b);
    lazy(m_c);
    const Operand b = operandOf(m_b), c = operandOf(m_c);
    // A number result needs one bar only. In a whole-series run that is the last bar, so adding 1
    // to a series ending in 12 stores 13.
    if (m_a->cType == kTypeNumber) {
        const double x = b.at(m_cur), y = c.at(m_cur);
        setSymbolNumber(m_a, code == op::kAdd   ? x + y
                             : code == op::kSub ? x - y
                             : code == op::kMul ? x * y
                                                : std::fmod(x, y));
        return;
    }
    double* a = target();
    switch (code) {
    case op::kAdd: elementLoop(a, b, c, m_first, m_end, [](double x, double y) { return x + y; }); break;
    case op::kSub: elementLoop(a, b, c, m_first, m_end, [](double x, double y) { return x - y; }); break;
    case op::kMul: elementLoop(a, b, c, m_first, m_end, [](double x, double y) { return x * y; }); break;
    default: elementLoop(a, b, c, m_first, m_end, [](double x, double y) { return std::fmod(x, y); }); break;
    }
}

void PCodeRun::divide() {
    lazy(m_b);
    lazy(m_c);
    const Operand b = operandOf(m_b), c = operandOf(m_c);
    if (m_a->cType == kTypeNumber) {
        // A plain quotient without the zero test of the series path: 5 / 0 is infinity here, while
        // divideLoop treats a divisor within 1e-6 of zero as giving no value.
        setSymbolNumber(m_a, b.at(m_cur) / c.at(m_cur));
        return;
    }
    // Dividing 6, 8, 9 by 2, 0, 3 first gives 3, NaN, 3, and the repeat then turns the middle bar
    // into 3. In a one-bar run the value to repeat is read from the bar before the window, so the
    // result series must still hold it.
    divideLoop(target(), b, c, m_first, m_end);
}

// A missing operand leaves the old result in place instead of writing NaN. Values within 1e-6 of
// zero count as zero, so 0.0000001 gives 1 and 5 gives 0.
void PCodeRun::notOp() {
    lazy(m_b);
    const Operand b = operandOf(m_b);
    if (m_a->cType != kTypeSeries) {
        const double x = b.at(m_cur);
        if (!std::isnan(x))
            setSymbolNumber(m_a, truth(zero(x)));
        return;
    }
    double* a = target();
    for (int j = m_first; j < m_end; ++j) {
        const double x = b.at(j);
        if (!std::isnan(x))
            a[j] = truth(zero(x));
    }
}

namespace {

// The comparison of code as a loop body: writes unless an ordering operand
// is missing.
template <uint32_t Code>
bool comparedAs(double x, double y, double& out) {
    // Same rules as compared(), which serves number results; a change to one must be made in the
    // other, or number and series formulas will disagree. With Code a template argument, the
    // operator is settled when the loop is compiled.
    const bool nx = std::isnan(x), ny = std::isnan(y);
    // Equality always gives an answer: two missing values are equal, and a missing one differs
    // from any number.
    if (Code == op::kEq) {
        out = nx && ny ? 1 : (nx || ny ? 0 : truth(equal(x, y)));
        return true;
    }
    if (Code == op::kNe) {
        out = nx && ny ? 0 : (nx || ny ? 1 : truth(!equal(x, y)));
        return true;
    }
    if (nx || ny)
        return false;
    // All four orderings rest on less(), which is false within the tolerance. For x = 1.0000005
    // and y = 1, less(y, x) is false, so x > y gives 0 and x <= y gives 1.
    switch (Code) {
    case op::kLt: out = truth(less(x, y)); break;
    case op::kGt: out = truth(less(y, x)); break;
    case op::kLe: out = truth(!less(y, x)); break;
    default: out = truth(!less(x, y)); break;
    }
    return true;
}

template <uint32_t Code>
void compareLoop(double* a, const Operand& b, const Operand& c, int first, int end) {
    guardedLoop(a, b, c, first, end, [](double x, double y, double& v) { return comparedAs<Code>(x, y, v); });
}

}  // namespace

// When an ordering has a missing operand, the number or the bar of the series keeps its earlier
// value.
void PCodeRun::compare(uint32_t code) {
    lazy(m_b);
    lazy(m_c);
    const Operand b = operandOf(m_b), c = operandOf(m_c);
    double v;
    if (m_a->cType != kTypeSeries) {
        if (compared(code, b.at(m_cur), c.at(m_cur), v))
            setSymbolNumber(m_a, v);
        return;
    }
    double* a = target();
    // The operator is chosen once here, outside the loop over the bars.
    switch (code) {
    case op::kLt: compareLoop<op::kLt>(a, b, c, m_first, m_end); break;
    case op::kGt: compareLoop<op::kGt>(a, b, c, m_first, m_end); break;
    case op::kLe: compareLoop<op::kLe>(a, b, c, m_first, m_end); break;
    case op::kGe: compareLoop<op::kGe>(a, b, c, m_first, m_end); break;
    case op::kEq: compareLoop<op::kEq>(a, b, c, m_first, m_end); break;
    default: compareLoop<op::kNe>(a, b, c, m_first, m_end); break;
    }
}

// Number and series results differ when one side of an AND is missing. NaN AND 5 stores 1 in a
// number, but leaves a series bar unchanged.
void PCodeRun::logical(uint32_t code) {
    lazy(m_b);
    lazy(m_c);
    const Operand b = operandOf(m_b), c = operandOf(m_c);
    double v;
    if (m_a->cType != kTypeSeries) {
        if (combined(code, b.at(m_cur), c.at(m_cur), true, v))
            setSymbolNumber(m_a, v);
        return;
    }
    double* a = target();
    guardedLoop(a, b, c, m_first, m_end,
                [code](double x, double y, double& out) { return combined(code, x, y, false, out); });
}

// Completes target() for a number result by storing the scratch value at m_cur. For a series
// result there is nothing to do, as the loop wrote the symbol's own array.
void PCodeRun::place(double* a) {
    if (m_a->cType == kTypeNumber)
        setSymbolNumber(m_a, a[m_cur]);
}

// Both ++ and -- are an addition of a constant operand, +1 or -1.
void PCodeRun::stepOp(double delta) {
    lazy(m_b);
    const Operand b = operandOf(m_b);
    double* a = target();
    elementLoop(a, b, Operand{nullptr, delta}, m_first, m_end, [](double x, double d) { return x + d; });
    place(a);
}

// B holds the operator's character code. With any code other than '-' or '!' the target keeps its
// values, and place() writes back the number it already had.
void PCodeRun::unary() {
    lazy(m_c);
    const int which = symbolInt(m_b);
    const Operand c = operandOf(m_c);
    double* a = target();
    // Negation writes NaN for a missing bar, whereas '!' leaves such a bar as it was.
    if (which == '-') {
        elementLoop(a, c, Operand{}, m_first, m_end, [](double x, double) { return -x; });
    } else if (which == '!') {
        for (int j = m_first; j < m_end; ++j) {
            const double x = c.at(j);
            if (!std::isnan(x))
                a[j] = truth(zero(x));
        }
    }
    place(a);
}

void PCodeRun::assign() {
    lazy(m_c);
    const bool aText = m_a->cType == kTypeText || m_a->cType == kTypeTextSeries;
    // Text goes only to text; a text target with any other source stays unchanged.
    if (aText) {
        const bool cText = m_c->cType == kTypeText || m_c->cType == kTypeTextSeries;
        char* to = static_cast<char*>(slotOf(m_a, 0));
        const char* from = static_cast<const char*>(slotOf(m_c, 0));
        // Source and target may be the same buffer, which strncpy must not be given.
        if (cText && to && from && to != from) {
            std::strncpy(to, from, kTextSize - 1);
            // strncpy adds no terminator when the source fills the whole count, so the last byte
            // is set here.
            to[kTextSize - 1] = '\0';
        }
        return;
    }
    const Operand c = operandOf(m_c);
    // A variable assigned again writes the series of this assignment (after
    // its earlier value was read, A:=A reading the one before).
    const RunPlan* plan = m_f.pPlan.get();
    if (plan && size_t(m_i) < plan->versionAt.size())
        useVersion(plan->versionAt[size_t(m_i)]);
    if (m_a->cType == kTypeSeries && seriesOf(m_a)) {
        double* a = seriesOf(m_a);
        // A result computed straight into a (a shared buffer) needs no copy.
        if (a != c.series)
            elementLoop(a, c, Operand{}, m_first, m_end, [](double x, double) { return x; });
        return;
    }
    if (m_a->cType != kTypeMulti)
        setSymbolNumber(m_a, c.at(m_cur));
}

// Copies B from C bars back. With B = 10, 20, 30, 40, 50 and C = 2, bars 2 to 4 receive 10, 20,
// 30, and bars 0 and 1 keep what the target held.
void PCodeRun::reference() {
    lazy(m_b);
    lazy(m_c);
    // Earlier bars of a number are the number itself.
    const Operand b = operandOf(m_b), c = operandOf(m_c);
    double* a = target();
    for (int j = m_first; j < m_end; ++j) {
        const double back = c.at(j);
        if (std::isnan(back) || back < 0)
            continue;  // no earlier bar to read
        if (back >= m_n - 1)
            m_k.m_bCountBound = 1;  // the result depends on how many bars there are
        // Beyond the series (infinity included) reads its first bar.
        const long long n = back >= m_n ? m_n - 1 : static_cast<long long>(back);
        // The fraction of the distance is dropped, so 2.9 reads two bars back. A bar with fewer
        // than n bars before it is left alone, and bar 0 is not written by this step.
        if (j > 0 && n <= j) {
            const double v = b.at(int(j - n));
            a[j] = v;
            // This distance is met only at the last bar, where v is B's first value. It then fills
            // the whole series, also outside a one-bar window: with five bars, distances 4 and 9
            // both set all five bars to bar 0's value.
            if (n == m_n - 1) {
                fill(a, m_n, v);
                break;
            }
        }
    }
    place(a);
}

// Jumps when the condition is missing or zero. A series condition is judged at m_cur alone, so a
// whole-series run takes one branch for all bars, decided by the last one. Other types of A never
// jump.
void PCodeRun::jumpIfNot() {
    double v = std::nan("");
    if (m_a->cType == kTypeSeries && seriesOf(m_a))
        v = seriesOf(m_a)[m_cur];
    else if (m_a->cType == kTypeNumber)
        v = symbolNumber(m_a);
    else
        return;
    if (std::isnan(v) || zero(v))
        m_i = symbolInt(m_c) - 1;
}

void PCodeRun::jumpIfEqual() {
    if (m_a->cType != kTypeSeries && m_a->cType != kTypeNumber)
        return;
    const double x = toDouble(m_cur, m_a);
    const double y = operandOf(m_b).at(m_cur);
    // Nothing is subtracted here, unlike in jumpIfNot(). If C is 12, the run resumes at
    // instruction 13. A missing value on either side means no jump.
    if (!std::isnan(x) && !std::isnan(y) && equal(x, y))
        m_i = symbolInt(m_c);
}

namespace {

// A chain's loops, also built for the wider vector units and chosen once by
// the processor: each element is one operation rounded once, so every build
// gives the same bits.
using BlockOperator = void (*)(uint32_t code, double* a, const Operand& b, const Operand& c, int len);
using BlockPair = void (*)(uint32_t code, uint32_t code2, double* a, double* a2, const Operand& b, const Operand& c,
                           int len);

// flatten pulls the called loops into each function, so that they are compiled for its target
// instruction set and not just called from it.
#define CALVEX_BLOCK_LOOPS(name, attributes)                                                                 \
    attributes void name##Operator(uint32_t code, double* a, const Operand& b, const Operand& c, int len) {  \
        operatorLoop(code, a, b, c, 0, len);                                                                 \
    }                                                                                                        \
    attributes void name##Pair(uint32_t code, uint32_t code2, double* a, double* a2, const Operand& b,       \
                               const Operand& c, int len) {                                                  \
        operatorPair(code, code2, a, a2, b, c, 0, len);                                                      \
    }

CALVEX_BLOCK_LOOPS(baseline, )
#if defined(__x86_64__)
CALVEX_BLOCK_LOOPS(avx2, __attribute__((target("avx2"), flatten)))
CALVEX_BLOCK_LOOPS(avx512, __attribute__((target("avx512f"), flatten)))
#endif
#undef CALVEX_BLOCK_LOOPS

struct BlockLoops {
    BlockOperator op;
    BlockPair pair;
};

// The processor is asked on first use, widest unit first, and the answer is kept for the life of
// the process.
const BlockLoops& blockLoops() {
    static const BlockLoops loops = [] {
#if defined(__x86_64__)
        if (__builtin_cpu_supports("avx512f"))
            return BlockLoops{avx512Operator, avx512Pair};
        if (__builtin_cpu_supports("avx2"))
            return BlockLoops{avx2Operator, avx2Pair};
#endif
        return BlockLoops{baselineOperator, baselinePair};
    }();
    return loops;
}

}  // namespace

// The operators of a chain over blocks of bars, in program order: its
// intermediates live in small arrays for one block, the others write their
// series.
void PCodeRun::chain(size_t at) {
    // Bars per block; an intermediate takes 256 doubles, or 2 KB, however long the series is.
    constexpr int kBlock = 256;
    // members lists instruction indices in program order. feeds[i] gives, for operands 1 and 2 of
    // member i, the member whose block supplies the value, or a negative number when it comes from
    // the symbol.
    const std::vector<int>& members = m_f.pPlan->chains[at];
    const std::vector<std::array<int, 2>>& feeds = m_f.pPlan->chainFeeds[at];
    const size_t n = members.size();
    std::vector<const P_Code*> codes(n);
    // Every operand is made ready before any bar is computed, so a failure leaves the chain's
    // results untouched. For ++ and -- only operand 1 is prepared, because their loops use a
    // constant for the second.
    for (size_t i = 0; i < n; ++i) {
        codes[i] = m_f.vPCode[size_t(members[i])];
        lazy(operand(codes[i], 1));
        if (codes[i]->nOp != op::kInc && codes[i]->nOp != op::kDec)
            lazy(operand(codes[i], 2));
    }
    if (m_failed)
        return;
    // Intermediates use a block each; divisions keep their series (and
    // repeat missing quotients in it).
    std::vector<double*> own(n, nullptr);
    for (size_t i = 0; i < n; ++i) {
        // target() works on m_a, so it is set for each member. Nothing in a chain calls place(),
        // so a result that is kept must be a series.
        m_a = operand(codes[i], 0);
        if (!m_f.pPlan->chained(size_t(codeOperand(codes[i], 0))))
            own[i] = target();
    }
    // One row of kBlock values per member, reused for every block of bars.
    std::vector<double> blocks(n * kBlock);
    const BlockLoops& loops = blockLoops();
    // An operand in block coordinates: an intermediate's block, or a series
    // from the block's first bar, or a number.
    auto blockOperand = [&](size_t i, int w, int from) {
        if (feeds[i][size_t(w - 1)] >= 0)
            return Operand{blocks.data() + size_t(feeds[i][size_t(w - 1)]) * kBlock, 0};
        const SymbolInfo* s = operand(codes[i], w);
        Operand o = s ? operandOf(s) : Operand{};
        // Blocks start at index 0, so a series is shifted to make its bar from index 0 as well. A
        // number needs no shift.
        if (o.series)
            o.series += from;
        return o;
    };
    // A member reading what the next one reads (UB:M+S beside LB:M-S) runs
    // in one loop with it: the two results are written side by side.
    auto same = [](const Operand& x, const Operand& y) {
        // Numbers are compared by their bits: equal NaNs match although NaN == NaN is false, and 0
        // and -0 do not, since they can give different results.
        return x.series ? x.series == y.series : !y.series && std::memcmp(&x.number, &y.number, sizeof x.number) == 0;
    };
    // A window of 600 bars runs as blocks of 256, 256 and 88. Within a block the members go in
    // program order, so each intermediate is filled before a later member reads it.
    for (int from = m_first; from < m_end; from += kBlock) {
        const int len = std::min(kBlock, m_end - from);
        for (size_t i = 0; i < n; ++i) {
            const P_Code* c = codes[i];
            double* to = own[i] ? own[i] + from : blocks.data() + i * kBlock;
            const Operand b = blockOperand(i, 1, from), cc = blockOperand(i, 2, from);
            if (i + 1 < n && pairable(c->nOp) && pairable(codes[i + 1]->nOp)) {
                double* to2 = own[i + 1] ? own[i + 1] + from : blocks.data() + (i + 1) * kBlock;
                // pairLoop writes the first result before reading the operands for the second, so
                // neither result may be an operand. This also rules out a second member that reads
                // the first one's result, because its shared operand would equal to.
                if (same(b, blockOperand(i + 1, 1, from)) && same(cc, blockOperand(i + 1, 2, from)) && to != to2 &&
                    to != b.series && to != cc.series && to2 != b.series && to2 != cc.series) {
                    loops.pair(c->nOp, codes[i + 1]->nOp, to, to2, b, cc, len);
                    // The partner is done as well, so the loop must step over both.
                    ++i;
                    continue;
                }
            }
            loops.op(c->nOp, to, b, cc, len);
            // The repeat needs the bar before the block, which only a full series still holds: a
            // missing quotient at bar 256 takes the value of bar 255. It runs before the next
            // member so that readers of the quotient see the repeated values.
            if (c->nOp == op::kDiv && own[i])
                repeatMissingQuotients(own[i], from, from + len);
        }
    }
}

bool CCalcKernel::DirectExcutePCode(FormularC& f, ICalcEnviron* e, int bar) {
    // The destructor lowers the count on every return, including the refusal just below.
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(++v) {}
        ~Depth() { --d; }
    } depth(m_nRunDepth);
    if (m_nRunDepth > kMaxRunDepth)
        return false;
    bindParams(f, e);
    // However the run ends, a versioned variable is left on its own series
    // (its last assignment's): what outputs, resizing and the dump see.
    struct OwnSeries {
        FormularC& f;
        ~OwnSeries() {
            if (!f.pPlan)
                return;
            const std::vector<int>& owners = f.pPlan->versionOwner;
            // versionOwner maps a version to the symbol it belongs to permanently; versions with a
            // negative entry are only borrowed during a run and are not put back.
            for (size_t v = 0; v < owners.size() && v < f.vVersionSeries.size(); ++v)
                if (owners[v] >= 0)
                    setSlot(f.vSymbol[size_t(owners[v])], 0, f.vVersionSeries[v]);
        }
    } own{f};
    PCodeRun run(*this, f, e, bar);
    return run.run();
}

std::array<std::vector<double>, 3>& CCalcKernel::scratchFor(size_t size) {
    // One set per nesting depth, kept across runs (their contents are only
    // read inside the window a run writes first).
    if (m_scratch.size() < size_t(m_nRunDepth))
        m_scratch.resize(size_t(m_nRunDepth));
    // Depth counts from 1 inside a run, so this must not be called outside one. The arrays only
    // grow, and a nested run gets a different set from the run that started it.
    auto& set = m_scratch[size_t(m_nRunDepth - 1)];
    for (auto& v : set)
        if (v.size() < size)
            v.resize(size);
    return set;
}
