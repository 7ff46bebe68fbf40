// The run plan of a straight-line program: repeated instructions, chains of
// operators, shared series and series that need no initial filling.
#include "formula/kernel/run_plan.h"

#include "formula/compiler/elf_container.h"
#include "formula/kernel/func_registry.h"
#include "formula/kernel/kernel_symbols.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

namespace calvex {

namespace {

// Operators that write every bar of their window from their operands alone.
bool pureElementWise(uint32_t code) {
    return code == op::kAdd || code == op::kSub || code == op::kMul || code == op::kMod || code == op::kInc ||
           code == op::kDec;
}
// As pure, or reading only its own earlier bars (division repeats the
// quotient before a missing one).
bool writesEveryBar(uint32_t code) { return pureElementWise(code) || code == op::kDiv; }

// Operators whose result follows from their operands: a repeat gives the
// same series.
bool repeatable(uint32_t code) {
    return writesEveryBar(code) || code == op::kLt || code == op::kGt || code == op::kLe || code == op::kGe ||
           code == op::kEq || code == op::kNe || code == op::kAnd || code == op::kOr || code == op::kUna ||
           code == packOpcode("!");
}

bool isTemporary(const SymbolInfo* s) {
    return std::strncmp(s->szName, "__T", 3) == 0 && s->cClass == kClassVariable;
}

bool ownSeries(const SymbolInfo* s) { return s && s->cType == kTypeSeries && !refersOther(s); }

bool hasJumps(const FormularC& f) {
    for (const P_Code* c : f.vPCode)
        if (c->nOp == op::kJmp || c->nOp == op::kJnt || c->nOp == op::kJe)
            return true;
    return false;
}

// The plan worked out on symbol positions; -1 stands for no symbol.
class Planner {
public:
    explicit Planner(const FormularC& f)
        : m_f(f), m_n(int(f.vPCode.size())), m_syms(int(f.vSymbol.size())), m_writes(size_t(m_syms), 0),
          m_writeAt(size_t(m_syms), -1), m_reads(size_t(m_syms), 0), m_firstRead(size_t(m_syms), -1),
          m_canon(size_t(m_syms), -1), m_pure(size_t(m_syms), 0), m_defined(size_t(m_syms), 0),
          m_group(size_t(m_syms), -1), m_owner(size_t(m_syms), -1) {
        m_plan.skip.assign(size_t(m_n), 0);
        m_plan.chainAt.assign(size_t(m_n), -1);
    }

    RunPlan run() {
        countWrites();
        findRepeats();
        countReads();
        findChains();
        for (int i = 0; i < m_n; ++i) {
            if (m_plan.skip[size_t(i)])
                continue;
            const uint32_t c = code(i);
            if (writesEveryBar(c))
                shareOperand(i);
            else if (c == op::kOut || c == op::kLet)
                shareWithTarget(i);
        }
        collect();
        return std::move(m_plan);
    }

private:
    int operand(int i, int w) const {
        const int32_t idx = codeOperand(m_f.vPCode[size_t(i)], w);
        return idx >= 0 && idx < m_syms ? idx : -1;
    }
    const SymbolInfo* sym(int k) const { return k >= 0 ? m_f.vSymbol[size_t(k)] : nullptr; }
    uint32_t code(int i) const { return m_f.vPCode[size_t(i)]->nOp; }
    bool refersFormulas() const {
        for (const SymbolInfo* s : m_f.vSymbol)
            if (s->cRefKind == kRefFormula)
                return true;
        return false;
    }
    static bool inert(uint32_t c) { return c == op::kPop || c == op::kLbl || c == op::kNop; }

    void countWrites() {
        for (int i = 0; i < m_n; ++i) {
            const uint32_t c = code(i);
            const int a = operand(i, 0);
            if (c != op::kPush && !inert(c) && a >= 0) {
                ++m_writes[size_t(a)];
                m_writeAt[size_t(a)] = i;
            }
        }
    }
    // A symbol whose value does not change from instruction at on.
    bool settled(int k, int at) const {
        return k >= 0 && (m_writes[size_t(k)] == 0 || (m_writes[size_t(k)] == 1 && m_writeAt[size_t(k)] < at));
    }
    bool ownTemporary(int k) const {
        const SymbolInfo* s = sym(k);
        return ownSeries(s) && isTemporary(s) && m_writes[size_t(k)] == 1;
    }

    int canon(int k) {
        if (k < 0)
            return k;
        if (m_canon[size_t(k)] >= 0)
            return m_canon[size_t(k)];
        const SymbolInfo* s = sym(k);
        if (s->cClass == kClassConst && s->cType == kTypeNumber && m_writes[size_t(k)] == 0) {
            uint64_t bits;
            std::memcpy(&bits, s->value, sizeof bits);
            return m_constants.emplace(bits, k).first->second;
        }
        return k;
    }

    // Visits every instruction that runs with the arguments of calls.
    template <typename Fn>
    void eachRun(Fn fn) const {
        std::vector<int> pushed;
        for (int i = 0; i < m_n; ++i) {
            const uint32_t c = code(i);
            if (c == op::kPush) {
                pushed.push_back(operand(i, 0));
                continue;
            }
            if (!inert(c) && !m_plan.skip[size_t(i)])
                fn(i, pushed);
            if (c == op::kFuc)
                pushed.clear();
        }
    }
    // The operands instruction i reads (a call its arguments).
    template <typename Fn>
    void eachRead(int i, const std::vector<int>& pushed, Fn fn) const {
        const uint32_t c = code(i);
        if (c == op::kFuc) {
            for (int k : pushed)
                fn(k);
        } else if (c == op::kOut || c == op::kLet || c == op::kFrf || c == op::kUna) {
            fn(operand(i, 2));
        } else if (c == packOpcode("!") || c == op::kInc || c == op::kDec) {
            fn(operand(i, 1));
        } else {
            fn(operand(i, 1));
            fn(operand(i, 2));
        }
    }

    // Key of an instruction's result: what it computes from which operands.
    using Key = std::vector<int64_t>;

    void findRepeats() {
        std::map<Key, int> seen;
        std::vector<int> pushed;
        for (int i = 0; i < m_n; ++i) {
            const uint32_t c = code(i);
            const int a = operand(i, 0);
            Key key;
            if (c == op::kPush) {
                pushed.push_back(a);
                continue;
            }
            if (c == op::kFuc) {
                const std::vector<int> args = std::move(pushed);
                pushed.clear();
                if (!seriesFunction(i, args))
                    continue;
                key.push_back(-1 - int64_t(sym(operand(i, 1))->nFuncIndex));
                for (int k : args)
                    key.push_back(canon(k));
            } else if (repeatable(c)) {
                const int b = operand(i, 1), cc = operand(i, 2);
                const bool oneOperand = c == op::kInc || c == op::kDec || c == packOpcode("!");
                if (!ownTemporary(a) || (c == op::kUna ? b < 0 || !settled(cc, i) : !settled(b, i)) ||
                    (!oneOperand && c != op::kUna && !settled(cc, i)))
                    continue;
                // The operator of UNA is a number (its symbol must be there).
                const int64_t first = c == op::kUna ? int64_t(symbolInt(sym(b))) : canon(b);
                key = {int64_t(c), first, oneOperand ? -1 : int64_t(canon(cc))};
            } else {
                continue;
            }
            auto [it, fresh] = seen.emplace(std::move(key), a);
            if (!fresh) {
                m_canon[size_t(a)] = it->second;
                m_plan.skip[size_t(i)] = 1;
            }
        }
    }

    // A call of a registry function with a series result into an own
    // temporary, from arguments that stay as they are during the run.
    bool seriesFunction(int i, const std::vector<int>& args) const {
        const int a = operand(i, 0);
        const SymbolInfo* b = sym(operand(i, 1));
        if (!b || b->cRefKind != kRefFunction || b->nFuncIndex >= g_aRawFunc.size() || a < 0 || !ownTemporary(a) ||
            sym(a)->cRefKind != kRefFunction || sym(a)->nGivenArgs <= 0)
            return false;
        const FuncInfo& row = g_aRawFunc[b->nFuncIndex];
        if (!row.pfnFunc || row.szParam[0] != kTypeSeries || row.bDraw)
            return false;
        for (int k : args) {
            const SymbolInfo* s = sym(k);
            if (!s || !settled(k, i) || refersOther(s) || (s->cType != kTypeSeries && s->cType != kTypeNumber))
                return false;
        }
        return true;
    }

    // Reads by the instructions that run; a call reads its arguments.
    void countReads() {
        eachRun([this](int i, const std::vector<int>& pushed) {
            eachRead(i, pushed, [this, i](int k) {
                if (k < 0)
                    return;
                const size_t c = size_t(canon(k));
                if (m_reads[c]++ == 0)
                    m_firstRead[c] = i;
            });
        });
    }
    bool readOnce(int k) const { return m_reads[size_t(k)] == 1; }

    // Temporaries of element-wise operators read once, by a later
    // element-wise operator, become intermediates of that operator's chain:
    // their operators run with it, which moves them later in the program, so
    // their operands must not change in between.
    void findChains() {
        m_inChain.assign(size_t(m_syms), 0);
        // A referenced formula that cannot run ends the run where it is
        // read: no operator may move past it.
        if (refersFormulas())
            return;
        std::vector<int> reader(size_t(m_syms), -1);
        eachRun([&](int i, const std::vector<int>& pushed) {
            eachRead(i, pushed, [&](int k) {
                if (k >= 0)
                    reader[size_t(canon(k))] = i;
            });
        });
        m_kept.assign(size_t(m_syms), 0);
        for (int i = 0; i < m_n; ++i) {
            const uint32_t c = code(i);
            const int a = operand(i, 0);
            if (m_plan.skip[size_t(i)] || !writesEveryBar(c) || a < 0 || !ownTemporary(a) ||
                sym(a)->cRefKind != kRefOwn || !readOnce(a))
                continue;
            const int r = reader[size_t(a)];
            const bool oneOperand = c == op::kInc || c == op::kDec;
            if (r <= i || m_plan.skip[size_t(r)] || !writesEveryBar(code(r)) || !settled(operand(i, 1), i) ||
                (!oneOperand && !settled(operand(i, 2), i)))
                continue;
            // A division keeps its series: a missing quotient repeats the
            // one before, which a later one-bar run reads back.
            if (c == op::kDiv)
                m_kept[size_t(a)] = 1;
            else
                m_inChain[size_t(a)] = 1;
        }
        for (int r = 0; r < m_n; ++r) {
            const int a = operand(r, 0);
            if (m_plan.skip[size_t(r)] || !writesEveryBar(code(r)) || a < 0 || m_inChain[size_t(a)] ||
                m_kept[size_t(a)] || !ownSeries(sym(a)))
                continue;
            std::vector<int> members;
            addMembers(r, members);
            if (members.empty())
                continue;
            std::sort(members.begin(), members.end());
            for (int m : members)
                m_plan.skip[size_t(m)] = 1;
            members.push_back(r);
            m_plan.chainAt[size_t(r)] = int(m_plan.chains.size());
            m_plan.chains.push_back(std::move(members));
        }
        for (int k = 0; k < m_syms; ++k)
            if (m_inChain[size_t(k)])
                m_plan.inChain.insert(m_f.vSymbol[size_t(k)]);
    }
    // The instructions computing the chain intermediates instruction i reads.
    void addMembers(int i, std::vector<int>& members) const {
        const bool oneOperand = code(i) == op::kInc || code(i) == op::kDec;
        for (int w = 1; w <= (oneOperand ? 1 : 2); ++w) {
            const int k = operand(i, w);
            if (k >= 0 && (m_inChain[size_t(k)] || m_kept[size_t(k)])) {
                members.push_back(m_writeAt[size_t(k)]);
                addMembers(m_writeAt[size_t(k)], members);
            }
        }
    }

    // R = B op C, with B or C a temporary read only here and computed by a
    // pure element-wise operator: R may reuse its series in place.
    void shareOperand(int at) {
        const int r = operand(at, 0);
        if (r < 0 || !ownTemporary(r) || sym(r)->cRefKind != kRefOwn)
            return;
        for (int w = 1; w <= 2; ++w) {
            const int t = operand(at, w);
            if (t >= 0 && t != r && m_pure[size_t(t)] && !m_inChain[size_t(t)] && readOnce(t)) {
                join(r, t);
                break;
            }
        }
        if (pureElementWise(code(at)))
            m_pure[size_t(r)] = 1;
        m_defined[size_t(r)] = 1;
    }

    // A := T right after the instruction computing T: that instruction may
    // write A's series itself.
    void shareWithTarget(int at) {
        const int a = operand(at, 0), t = operand(at, 2);
        int d = at - 1;  // a call's argument pops do nothing at run time
        while (d > 0 && (code(d) == op::kPop || code(d) == op::kNop))
            --d;
        const SymbolInfo* as = sym(a);
        if (t < 0 || d < 0 || m_plan.skip[size_t(d)] || operand(d, 0) != t || !ownSeries(as) ||
            as->cRefKind != kRefOwn || isParamSymbol(as) || (as->cClass != kClassVariable && as->cClass != kClassOutput) ||
            m_writes[size_t(a)] != 1 || m_group[size_t(a)] >= 0 || !readOnce(t))
            return;
        // A read before it is assigned must read what it held, not T.
        if (m_reads[size_t(a)] > 0 && m_firstRead[size_t(a)] <= at)
            return;
        const SymbolInfo* ts = sym(t);
        const SymbolInfo* fn = sym(operand(d, 1));
        const bool byOperator = writesEveryBar(code(d)) && m_defined[size_t(t)];
        const bool byFunction = code(d) == op::kFuc && ownTemporary(t) && ts->cRefKind == kRefFunction &&
                                ts->nGivenArgs > 0 && fn && fn->cRefKind == kRefFunction;
        if (!byOperator && !byFunction)
            return;
        const int group = find(t);
        if (m_owner[size_t(group)] < 0)
            m_owner[size_t(group)] = a;
    }

    int find(int k) {
        if (m_group[size_t(k)] < 0)
            m_group[size_t(k)] = k;
        int root = k;
        while (m_group[size_t(root)] != root)
            root = m_group[size_t(root)];
        m_group[size_t(k)] = root;
        return root;
    }
    void join(int r, int t) { m_group[size_t(find(r))] = find(t); }
    // The series k computes into.
    int bufferOf(int k) {
        k = canon(k);
        if (m_group[size_t(k)] < 0)
            return k;
        const int root = find(k);
        return m_owner[size_t(root)] >= 0 ? m_owner[size_t(root)] : root;
    }

    void collect() {
        for (int k = 0; k < m_syms; ++k) {
            if (!ownSeries(sym(k)) || m_inChain[size_t(k)])
                continue;
            const int b = bufferOf(k);
            if (b != k)
                m_plan.shared.push_back({m_f.vSymbol[size_t(k)], m_f.vSymbol[size_t(b)]});
        }
        // A run that stops early (a referenced formula that cannot run)
        // leaves later series as they were: those must be invalid.
        if (refersFormulas())
            return;
        // The first instruction touching each series decides its filling.
        std::vector<int8_t> decided(size_t(m_syms), -1);
        auto touch = [&](int k, bool fullWrite) {
            if (k >= 0 && ownSeries(sym(k))) {
                int8_t& d = decided[size_t(bufferOf(k))];
                if (d < 0)
                    d = fullWrite ? 1 : 0;
            }
        };
        // A bar-data name (CLOSE) is called before its first read.
        auto read = [&](int k) {
            if (k >= 0 && !m_inChain[size_t(k)])
                touch(k, sym(k)->cRefKind == kRefFunction && sym(k)->nGivenArgs == 0 && writesAll(sym(k)));
        };
        eachRun([&](int i, const std::vector<int>& pushed) {
            // A chain writes its divisions and reads its members' operands
            // where it ends.
            if (m_plan.chainAt[size_t(i)] >= 0) {
                const std::vector<int>& members = m_plan.chains[size_t(m_plan.chainAt[size_t(i)])];
                for (int m : members)
                    if (m_kept[size_t(operand(m, 0))])
                        touch(operand(m, 0), true);
                for (int m : members)
                    eachRead(m, pushed, read);
            } else {
                eachRead(i, pushed, read);
            }
            const uint32_t c = code(i);
            touch(operand(i, 0), writesEveryBar(c) || c == op::kOut || c == op::kLet ||
                                     (c == op::kFuc && writesAll(sym(operand(i, 1)))));
        });
        for (int k = 0; k < m_syms; ++k)
            if (decided[size_t(k)] == 1)
                m_plan.noFill.insert(m_f.vSymbol[size_t(k)]);
    }

    // A function whose plug-in promises to write every bar of its series
    // result in a whole-series call.
    static bool writesAll(const SymbolInfo* fn) {
        if (!fn || fn->cRefKind != kRefFunction || fn->nFuncIndex >= g_aRawFunc.size())
            return false;
        const FuncInfo& row = g_aRawFunc[fn->nFuncIndex];
        return row.pfnFunc && row.szParam[0] == kTypeSeries && !row.bDraw &&
               (callTraits(row.pfnFunc).bits & kCalcTraitWritesAll);
    }

    const FormularC& m_f;
    const int m_n;
    const int m_syms;
    RunPlan m_plan;
    std::vector<int> m_writes, m_writeAt, m_reads, m_firstRead, m_canon;
    std::vector<uint8_t> m_pure, m_defined, m_inChain, m_kept;
    std::vector<int> m_group, m_owner;
    std::unordered_map<uint64_t, int> m_constants;  // first constant of each value
};

}  // namespace

namespace {

// The calls reading an argument written after the call or more than once.
std::vector<uint8_t> callsWithOwnKeys(const FormularC& f) {
    const size_t n = f.vPCode.size(), syms = f.vSymbol.size();
    std::vector<int> writes(syms, 0), lastWrite(syms, -1);
    auto operandAt = [&](size_t i, int w) {
        const int32_t idx = codeOperand(f.vPCode[i], w);
        return idx >= 0 && size_t(idx) < syms ? idx : -1;
    };
    for (size_t i = 0; i < n; ++i) {
        const uint32_t c = f.vPCode[i]->nOp;
        const int a = operandAt(i, 0);
        if (a >= 0 && c != op::kPush && c != op::kPop && c != op::kLbl && c != op::kNop) {
            ++writes[size_t(a)];
            lastWrite[size_t(a)] = int(i);
        }
    }
    std::vector<uint8_t> own(n, 0);
    std::vector<int> pushed;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t c = f.vPCode[i]->nOp;
        if (c == op::kPush) {
            pushed.push_back(operandAt(i, 0));
        } else if (c == op::kFuc) {
            for (int k : pushed)
                if (k >= 0 && (writes[size_t(k)] > 1 || lastWrite[size_t(k)] > int(i)))
                    own[i] = 1;
            pushed.clear();
        }
    }
    return own;
}

}  // namespace

RunPlan makeRunPlan(const FormularC& f) {
    RunPlan plan;
    if (hasJumps(f)) {
        plan.skip.assign(f.vPCode.size(), 0);
        plan.chainAt.assign(f.vPCode.size(), -1);
    } else {
        plan = Planner(f).run();
    }
    plan.ownCallKey = callsWithOwnKeys(f);
    return plan;
}

}  // namespace calvex
