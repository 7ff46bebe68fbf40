// The run plan of a straight-line program: repeated instructions, shared
// series and series that need no initial filling.
#include "formula/kernel/buffer_sharing.h"

#include "formula/compiler/elf_container.h"
#include "formula/kernel/func_registry.h"
#include "formula/kernel/kernel_symbols.h"

#include <cstring>
#include <map>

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

struct Uses {
    int reads = 0;
    int writes = 0;
    int firstRead = -1;
};

class Planner {
public:
    explicit Planner(const FormularC& f) : m_f(f), m_n(int(f.vPCode.size())) { m_plan.skip.assign(size_t(m_n), 0); }

    RunPlan run() {
        countWrites();
        findRepeats();
        countReads();
        for (int i = 0; i < m_n; ++i) {
            if (m_plan.skip[size_t(i)])
                continue;
            const uint32_t code = m_f.vPCode[size_t(i)]->nOp;
            if (writesEveryBar(code))
                shareOperand(i);
            else if (code == op::kOut || code == op::kLet)
                shareWithTarget(i);
        }
        collect();
        return std::move(m_plan);
    }

private:
    SymbolInfo* operand(int i, int w) const {
        const int32_t idx = codeOperand(m_f.vPCode[size_t(i)], w);
        return idx >= 0 && size_t(idx) < m_f.vSymbol.size() ? m_f.vSymbol[size_t(idx)] : nullptr;
    }
    uint32_t code(int i) const { return m_f.vPCode[size_t(i)]->nOp; }

    void countWrites() {
        for (int i = 0; i < m_n; ++i) {
            const uint32_t c = code(i);
            if (c != op::kPush && c != op::kPop && c != op::kLbl && c != op::kNop)
                if (SymbolInfo* a = operand(i, 0)) {
                    ++m_writes[a];
                    m_writeAt[a] = i;
                }
        }
    }
    int writes(const SymbolInfo* s) const {
        auto it = m_writes.find(s);
        return it == m_writes.end() ? 0 : it->second;
    }
    // A symbol whose value does not change from instruction at on.
    bool settled(const SymbolInfo* s, int at) const {
        const int w = writes(s);
        return s && (w == 0 || (w == 1 && m_writeAt.at(s) < at));
    }
    bool ownTemporary(const SymbolInfo* s) const { return ownSeries(s) && isTemporary(s) && writes(s) == 1; }

    const SymbolInfo* canon(const SymbolInfo* s) const {
        auto it = m_canon.find(s);
        if (it != m_canon.end())
            return it->second;
        if (s && s->cClass == kClassConst && s->cType == kTypeNumber) {
            uint64_t bits;
            std::memcpy(&bits, s->value, sizeof bits);
            return m_constants.emplace(bits, s).first->second;
        }
        return s;
    }

    // Key of an instruction's result: what it computes from which operands.
    using Key = std::vector<const void*>;

    void findRepeats() {
        std::map<Key, SymbolInfo*> seen;
        std::vector<SymbolInfo*> pushed;
        for (int i = 0; i < m_n; ++i) {
            const uint32_t c = code(i);
            SymbolInfo* a = operand(i, 0);
            Key key;
            if (c == op::kPush) {
                pushed.push_back(a);
                continue;
            }
            if (c == op::kFuc) {
                const std::vector<SymbolInfo*> args = pushed;
                pushed.clear();
                if (!seriesFunction(i, args))
                    continue;
                key.push_back(reinterpret_cast<const void*>(uintptr_t(operand(i, 1)->nFuncIndex) + 1));
                for (SymbolInfo* s : args)
                    key.push_back(canon(s));
            } else if (repeatable(c)) {
                SymbolInfo *b = operand(i, 1), *cc = operand(i, 2);
                const bool oneOperand = c == op::kInc || c == op::kDec || c == packOpcode("!");
                if (!ownTemporary(a) || (c == op::kUna ? !settled(cc, i) : !settled(b, i)) ||
                    (!oneOperand && c != op::kUna && !settled(cc, i)))
                    continue;
                key = {reinterpret_cast<const void*>(uintptr_t(c)), canon(b), oneOperand ? nullptr : canon(cc)};
                if (c == op::kUna)  // the operator is a number
                    key[1] = reinterpret_cast<const void*>(uintptr_t(symbolInt(b)) + 1);
            } else {
                continue;
            }
            auto [it, fresh] = seen.emplace(key, a);
            if (!fresh) {
                m_canon[a] = it->second;
                m_plan.skip[size_t(i)] = 1;
            }
        }
    }

    // A call of a registry function with a series result into an own
    // temporary, from arguments that stay as they are during the run.
    bool seriesFunction(int i, const std::vector<SymbolInfo*>& args) const {
        SymbolInfo* a = operand(i, 0);
        SymbolInfo* b = operand(i, 1);
        if (!b || b->cRefKind != kRefFunction || b->nFuncIndex >= g_aRawFunc.size() || !ownTemporary(a) ||
            a->cRefKind != kRefFunction || a->nGivenArgs <= 0)
            return false;
        const FuncInfo& row = g_aRawFunc[b->nFuncIndex];
        if (!row.pfnFunc || row.szParam[0] != kTypeSeries || row.bDraw)
            return false;
        for (const SymbolInfo* s : args)
            if (!s || !settled(s, i) || refersOther(s) || (s->cType != kTypeSeries && s->cType != kTypeNumber))
                return false;
        return true;
    }

    // The operands instruction i reads (a call's arguments come with it).
    template <typename Fn>
    void eachRead(int i, const std::vector<SymbolInfo*>& pushed, Fn fn) const {
        const uint32_t c = code(i);
        SymbolInfo *b = operand(i, 1), *cc = operand(i, 2);
        if (c == op::kFuc) {
            for (SymbolInfo* s : pushed)
                fn(s);
        } else if (c == op::kOut || c == op::kLet || c == op::kFrf || c == op::kUna) {
            fn(cc);
        } else if (c == packOpcode("!") || c == op::kInc || c == op::kDec) {
            fn(b);
        } else {
            fn(b);
            fn(cc);
        }
    }
    // Visits every instruction that runs with the arguments of calls.
    template <typename Fn>
    void eachRun(Fn fn) const {
        std::vector<SymbolInfo*> pushed;
        for (int i = 0; i < m_n; ++i) {
            const uint32_t c = code(i);
            if (c == op::kPush) {
                pushed.push_back(operand(i, 0));
                continue;
            }
            if (c != op::kPop && c != op::kLbl && c != op::kNop && !m_plan.skip[size_t(i)])
                fn(i, pushed);
            if (c == op::kFuc)
                pushed.clear();
        }
    }

    void read(const SymbolInfo* s, int at) {
        if (!s)
            return;
        Uses& u = m_uses[canon(s)];
        if (u.reads++ == 0)
            u.firstRead = at;
    }

    // Reads by the instructions that run; a call reads its arguments.
    void countReads() {
        eachRun([this](int i, const std::vector<SymbolInfo*>& pushed) {
            eachRead(i, pushed, [this, i](const SymbolInfo* s) { read(s, i); });
        });
    }
    bool readOnce(const SymbolInfo* s) const {
        auto it = m_uses.find(s);
        return it != m_uses.end() && it->second.reads == 1;
    }

    // R = B op C, with B or C a temporary read only here and computed by a
    // pure element-wise operator: R may reuse its series in place.
    void shareOperand(int at) {
        SymbolInfo* r = operand(at, 0);
        if (!ownTemporary(r) || r->cRefKind != kRefOwn)
            return;
        for (int w = 1; w <= 2; ++w) {
            SymbolInfo* t = operand(at, w);
            if (t && t != r && m_pure.count(t) && readOnce(t)) {
                join(r, t);
                break;
            }
        }
        if (pureElementWise(code(at)))
            m_pure.insert(r);
        m_writer[r] = at;
    }

    // A := T right after the instruction computing T: that instruction may
    // write A's series itself.
    void shareWithTarget(int at) {
        SymbolInfo* a = operand(at, 0);
        SymbolInfo* t = operand(at, 2);
        int d = at - 1;  // a call's argument pops do nothing at run time
        while (d > 0 && (code(d) == op::kPop || code(d) == op::kNop))
            --d;
        if (!t || d < 0 || m_plan.skip[size_t(d)] || operand(d, 0) != t || !ownSeries(a) || a->cRefKind != kRefOwn ||
            isParamSymbol(a) || (a->cClass != kClassVariable && a->cClass != kClassOutput) || writes(a) != 1 ||
            m_group.count(a) || !readOnce(t))
            return;
        // A read before it is assigned must read what it held, not T.
        auto ua = m_uses.find(a);
        if (ua != m_uses.end() && ua->second.firstRead <= at)
            return;
        const bool byOperator = writesEveryBar(code(d)) && m_writer.count(t);
        const bool byFunction = code(d) == op::kFuc && ownTemporary(t) && t->cRefKind == kRefFunction &&
                                t->nGivenArgs > 0 && operand(d, 1) && operand(d, 1)->cRefKind == kRefFunction;
        if (!byOperator && !byFunction)
            return;
        SymbolInfo* group = find(t);
        if (!m_owner.count(group))
            m_owner[group] = a;
    }

    SymbolInfo* find(SymbolInfo* s) {
        auto it = m_group.find(s);
        if (it == m_group.end()) {
            m_group[s] = s;
            return s;
        }
        if (it->second == s)
            return s;
        SymbolInfo* root = find(it->second);
        m_group[s] = root;
        return root;
    }
    void join(SymbolInfo* r, SymbolInfo* t) { m_group[find(r)] = find(t); }
    SymbolInfo* ownerOf(SymbolInfo* s) {
        SymbolInfo* root = find(s);
        auto it = m_owner.find(root);
        return it == m_owner.end() ? root : it->second;
    }
    // The series s computes into.
    const SymbolInfo* bufferOf(const SymbolInfo* s) {
        s = canon(s);
        return m_group.count(const_cast<SymbolInfo*>(s)) ? ownerOf(const_cast<SymbolInfo*>(s)) : s;
    }

    void collect() {
        for (SymbolInfo* s : m_f.vSymbol) {
            if (!ownSeries(s))
                continue;
            const SymbolInfo* b = bufferOf(s);
            if (b != s)
                m_plan.shared.push_back({s, const_cast<SymbolInfo*>(b)});
        }
        // The first instruction touching each series decides its filling.
        std::map<const SymbolInfo*, bool> decided;
        auto touch = [&](const SymbolInfo* s, bool fullWrite) {
            if (s && ownSeries(s))
                decided.emplace(bufferOf(s), fullWrite);
        };
        eachRun([&](int i, const std::vector<SymbolInfo*>& pushed) {
            eachRead(i, pushed, [&](const SymbolInfo* s) { touch(s, false); });
            const uint32_t c = code(i);
            touch(operand(i, 0), writesEveryBar(c) || c == op::kOut || c == op::kLet);
        });
        // A run that stops early (a referenced formula that cannot run)
        // leaves later series as they were: those must be invalid.
        for (const SymbolInfo* s : m_f.vSymbol)
            if (s->cRefKind == kRefFormula)
                return;
        for (const auto& [s, full] : decided)
            if (full)
                m_plan.noFill.insert(s);
    }

    const FormularC& m_f;
    const int m_n;
    RunPlan m_plan;
    std::map<const SymbolInfo*, int> m_writes;
    std::map<const SymbolInfo*, int> m_writeAt;
    std::map<const SymbolInfo*, const SymbolInfo*> m_canon;
    mutable std::map<uint64_t, const SymbolInfo*> m_constants;  // first constant of each value
    std::map<const SymbolInfo*, Uses> m_uses;
    std::set<const SymbolInfo*> m_pure;
    std::map<const SymbolInfo*, int> m_writer;
    std::map<SymbolInfo*, SymbolInfo*> m_group;
    std::map<SymbolInfo*, SymbolInfo*> m_owner;
};

}  // namespace

RunPlan makeRunPlan(const FormularC& f) {
    if (hasJumps(f)) {
        RunPlan empty;
        empty.skip.assign(f.vPCode.size(), 0);
        return empty;
    }
    return Planner(f).run();
}

}  // namespace calvex
