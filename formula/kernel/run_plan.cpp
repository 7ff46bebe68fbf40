// The run plan of a straight-line program: repeated instructions, chains of
// operators, shared series and series that need no initial filling.
#include "formula/kernel/run_plan.h"

#include "formula/compiler/elf_container.h"
#include "formula/kernel/func_registry.h"
#include "formula/kernel/kernel_symbols.h"

#include <algorithm>
#include <array>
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
            // A chain's roots write their series where the chain runs.
            if (m_plan.skip[size_t(i)] && !m_root[size_t(i)])
                continue;
            const uint32_t c = code(i);
            if (writesEveryBar(c))
                shareOperand(i);
            else if (c == op::kOut || c == op::kLet)
                shareWithTarget(i);
        }
        collect();
        m_plan.oneBar = planVersions();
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

    // Visits every instruction that runs (with the skipped ones: that the
    // program holds) with the arguments of calls.
    template <typename Fn>
    void eachRun(Fn fn, bool skipped = false) const {
        std::vector<int> pushed;
        for (int i = 0; i < m_n; ++i) {
            const uint32_t c = code(i);
            if (c == op::kPush) {
                pushed.push_back(operand(i, 0));
                continue;
            }
            if (!inert(c) && (skipped || !m_plan.skip[size_t(i)]))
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

    // Temporaries of element-wise operators read only by later element-wise
    // operators become intermediates: an intermediate and its readers run
    // in one chain, over blocks of bars. A chain runs where its first member
    // with a series result (its first root) stands: members before it move
    // later, so their operands must not change in between; members after it
    // move earlier, so theirs must be there already.
    void findChains() {
        m_inChain.assign(size_t(m_syms), 0);
        m_kept.assign(size_t(m_syms), 0);
        m_root.assign(size_t(m_n), 0);
        // A referenced formula that cannot run ends the run where it is
        // read: no operator may move past it.
        if (refersFormulas())
            return;
        m_readers.assign(size_t(m_syms), {});
        eachRun([&](int i, const std::vector<int>& pushed) {
            eachRead(i, pushed, [&](int k) {
                if (k >= 0)
                    m_readers[size_t(canon(k))].push_back(i);
            });
        });
        std::vector<uint8_t> cand(size_t(m_syms), 0);
        for (int i = 0; i < m_n; ++i) {
            const int a = operand(i, 0);
            if (m_plan.skip[size_t(i)] || !writesEveryBar(code(i)) || a < 0 || !ownTemporary(a) ||
                sym(a)->cRefKind != kRefOwn || m_readers[size_t(a)].empty() || !settled(operand(i, 1), i) ||
                (!oneOperand(i) && !settled(operand(i, 2), i)))
                continue;
            bool elementReaders = true;
            for (int r : m_readers[size_t(a)])
                elementReaders = elementReaders && r > i && !m_plan.skip[size_t(r)] && writesEveryBar(code(r)) &&
                                 ownSeries(sym(operand(r, 0)));
            if (elementReaders)
                cand[size_t(a)] = 1;
        }
        // Chains that cannot run where their first root stands drop their
        // intermediates read more than once (chains of intermediates read
        // once always can: their only root is their last member).
        std::vector<std::vector<int>> groups;
        for (bool changed = true; changed;) {
            changed = false;
            groups = chainGroups(cand);
            for (const std::vector<int>& g : groups) {
                if (runsAtFirstRoot(g, cand))
                    continue;
                bool dropped = false;
                for (int m : g) {
                    const int a = operand(m, 0);
                    if (cand[size_t(a)] && m_readers[size_t(a)].size() > 1) {
                        cand[size_t(a)] = 0;
                        dropped = true;
                    }
                }
                if (!dropped)
                    for (int m : g)
                        cand[size_t(operand(m, 0))] = 0;
                changed = true;
            }
        }
        for (int k = 0; k < m_syms; ++k) {
            // A division keeps its series: a missing quotient repeats the
            // one before, which a later one-bar run reads back.
            if (cand[size_t(k)] && code(m_writeAt[size_t(k)]) == op::kDiv)
                m_kept[size_t(k)] = 1;
            else if (cand[size_t(k)])
                m_inChain[size_t(k)] = 1;
        }
        for (const std::vector<int>& g : groups) {
            const int at = firstRoot(g, cand);
            std::vector<std::array<int, 2>> feeds;
            for (int m : g) {
                std::array<int, 2> feed = {-1, -1};
                for (int w = 1; w <= (oneOperand(m) ? 1 : 2); ++w) {
                    const int k = operand(m, w) >= 0 ? canon(operand(m, w)) : -1;
                    if (k >= 0 && m_inChain[size_t(k)])
                        feed[size_t(w - 1)] = int(std::find(g.begin(), g.end(), m_writeAt[size_t(k)]) - g.begin());
                }
                feeds.push_back(feed);
                if (!cand[size_t(operand(m, 0))])
                    m_root[size_t(m)] = 1;
                if (m != at)
                    m_plan.skip[size_t(m)] = 1;
            }
            m_plan.chainAt[size_t(at)] = int(m_plan.chains.size());
            m_plan.chains.push_back(g);
            m_plan.chainFeeds.push_back(std::move(feeds));
        }
        // Repeats of an intermediate read its block: they need no series
        // either.
        for (int k = 0; k < m_syms; ++k)
            if (m_inChain[size_t(canon(k))]) {
                m_plan.inChain.resize(size_t(m_syms), 0);
                m_plan.inChain[size_t(k)] = 1;
            }
    }
    bool oneOperand(int i) const { return code(i) == op::kInc || code(i) == op::kDec; }

    // The instructions joined by intermediates, each group in order; only
    // groups of more than one instruction.
    std::vector<std::vector<int>> chainGroups(const std::vector<uint8_t>& cand) {
        std::vector<int> parent(static_cast<size_t>(m_n));
        for (int i = 0; i < m_n; ++i)
            parent[size_t(i)] = i;
        auto root = [&](int i) {
            while (parent[size_t(i)] != i)
                i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
            return i;
        };
        std::vector<uint8_t> joined(size_t(m_n), 0);
        for (int k = 0; k < m_syms; ++k) {
            if (!cand[size_t(k)])
                continue;
            const int w = m_writeAt[size_t(k)];
            joined[size_t(w)] = 1;
            for (int r : m_readers[size_t(k)]) {
                parent[size_t(root(r))] = root(w);
                joined[size_t(r)] = 1;
            }
        }
        std::map<int, std::vector<int>> byRoot;
        for (int i = 0; i < m_n; ++i)
            if (joined[size_t(i)])
                byRoot[root(i)].push_back(i);
        std::vector<std::vector<int>> groups;
        for (auto& entry : byRoot)
            groups.push_back(std::move(entry.second));
        std::sort(groups.begin(), groups.end());
        return groups;
    }
    // The first member whose result keeps a series: where the group runs.
    int firstRoot(const std::vector<int>& g, const std::vector<uint8_t>& cand) const {
        for (int m : g)
            if (!cand[size_t(operand(m, 0))])
                return m;
        return g.back();
    }
    // Whether the members after the first root can run there: each writes
    // an own temporary that nothing reads before it stood, from operands
    // that earlier members compute or that are settled by then (a bar-data
    // name among them already called).
    bool runsAtFirstRoot(const std::vector<int>& g, const std::vector<uint8_t>& cand) {
        const int at = firstRoot(g, cand);
        for (size_t i = 0; i < g.size(); ++i) {
            const int m = g[i];
            if (m <= at)
                continue;
            const int a = operand(m, 0);
            if (!ownTemporary(a) || sym(a)->cRefKind != kRefOwn ||
                (m_reads[size_t(a)] > 0 && m_firstRead[size_t(a)] <= m))
                return false;
            for (int w = 1; w <= (oneOperand(m) ? 1 : 2); ++w) {
                if (operand(m, w) < 0)
                    continue;
                const int k = canon(operand(m, w));
                const int by = m_writeAt[size_t(k)];
                if (m_writes[size_t(k)] == 1 && std::find(g.begin(), g.begin() + long(i), by) != g.begin() + long(i))
                    continue;
                const SymbolInfo* s = sym(k);
                if (!settled(k, at) || (s->cRefKind != kRefOwn && s->nGivenArgs == 0 &&
                                        (m_reads[size_t(k)] == 0 || m_firstRead[size_t(k)] > at)))
                    return false;
            }
        }
        return true;
    }

    // R = B op C, with B or C a temporary read only here and computed by a
    // pure element-wise operator: R may reuse its series in place.
    void shareOperand(int at) {
        const int r = operand(at, 0);
        if (r < 0 || !ownTemporary(r) || sym(r)->cRefKind != kRefOwn)
            return;
        for (int w = 1; w <= 2; ++w) {
            const int t = operand(at, w);
            if (t >= 0 && t != r && m_pure[size_t(t)] && !m_inChain[size_t(canon(t))] && readOnce(t)) {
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
        if (t < 0 || d < 0 || (m_plan.skip[size_t(d)] && !m_root[size_t(d)]) || operand(d, 0) != t || !ownSeries(as) ||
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
            if (!ownSeries(sym(k)) || m_inChain[size_t(canon(k))])
                continue;
            const int b = bufferOf(k);
            if (b != k)
                m_plan.shared.push_back({k, b});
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
            if (k >= 0 && !m_inChain[size_t(canon(k))])
                touch(k, sym(k)->cRefKind == kRefFunction && sym(k)->nGivenArgs == 0 && writesAll(sym(k)));
        };
        eachRun([&](int i, const std::vector<int>& pushed) {
            // A chain runs its members in order where it stands.
            if (m_plan.chainAt[size_t(i)] >= 0) {
                for (int m : m_plan.chains[size_t(m_plan.chainAt[size_t(i)])]) {
                    eachRead(m, pushed, read);
                    if (!m_inChain[size_t(operand(m, 0))])
                        touch(operand(m, 0), true);
                }
            } else {
                eachRead(i, pushed, read);
            }
            const uint32_t c = code(i);
            touch(operand(i, 0), writesEveryBar(c) || c == op::kOut || c == op::kLet ||
                                     (c == op::kFuc && writesAll(sym(operand(i, 1)))));
        });
        for (int k = 0; k < m_syms; ++k)
            if (decided[size_t(k)] == 1) {
                m_plan.noFill.resize(size_t(m_syms), 0);
                m_plan.noFill[size_t(k)] = 1;
            }
    }

    // The versions of variables assigned more than once or read before
    // their assignment (RunPlan::versionAt); false when a symbol read so is
    // of a kind a run over one bar cannot follow (a number or text read
    // before it is assigned keeps the last run's value, a formula's or
    // parameter's series is bound by the kernel).
    bool planVersions() {
        std::vector<int> firstRead(size_t(m_syms), -1);
        std::vector<std::vector<int>> writesAt{size_t(m_syms)};
        eachRun(
            [&](int i, const std::vector<int>& pushed) {
                eachRead(i, pushed, [&](int k) {
                    if (k >= 0 && firstRead[size_t(k)] < 0)
                        firstRead[size_t(k)] = i;
                });
                if (operand(i, 0) >= 0)
                    writesAt[size_t(operand(i, 0))].push_back(i);
            },
            true);
        std::vector<uint8_t> sharing(size_t(m_syms), 0);
        for (const SharedBuffer& b : m_plan.shared)
            sharing[size_t(b.symbol)] = sharing[size_t(b.owner)] = 1;
        bool followed = true;
        for (int k = 0; k < m_syms; ++k) {
            const std::vector<int>& at = writesAt[size_t(k)];
            const bool readFirst = !at.empty() && firstRead[size_t(k)] >= 0 && firstRead[size_t(k)] <= at.front();
            if (at.size() < 2 && !readFirst)
                continue;
            const SymbolInfo* s = sym(k);
            // A number or text assigned again is read where it stands.
            if (s->cType != kTypeSeries) {
                followed = followed && !readFirst;
                continue;
            }
            const bool assigned = std::all_of(at.begin(), at.end(), [this](int i) {
                return code(i) == op::kOut || code(i) == op::kLet;
            });
            if (ownSeries(s) && s->cRefKind == kRefOwn && !isParamSymbol(s) && !sharing[size_t(k)] && assigned)
                addVersions(k, at, readFirst);
            else
                followed = false;
        }
        return followed;
    }
    void addVersions(int k, const std::vector<int>& at, bool readFirst) {
        if (m_plan.versionAt.empty())
            m_plan.versionAt.assign(size_t(m_n), RunPlan::SeriesVersion{});
        auto extra = [this] {
            m_plan.versionOwner.push_back(-1);
            return int(m_plan.versionOwner.size()) - 1;
        };
        const int before = readFirst ? extra() : -1;
        for (size_t w = 0; w < at.size(); ++w) {
            int series;
            if (w + 1 < at.size()) {
                series = extra();
            } else {
                m_plan.versionOwner.push_back(k);
                series = int(m_plan.versionOwner.size()) - 1;
            }
            m_plan.versionAt[size_t(at[w])] = {k, series};
        }
        m_plan.versionFirst.push_back({k, readFirst ? before : m_plan.versionAt[size_t(at.front())].series});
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
    std::vector<uint8_t> m_root;               // per instruction: a chain member writing a series
    std::vector<std::vector<int>> m_readers;  // per symbol: the instructions reading it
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

// Every function the program calls promises its one-bar road, and no
// symbol reads another stock or period (whose bars are aligned afresh).
bool callsAllowOneBar(const FormularC& f) {
    for (const SymbolInfo* s : f.vSymbol) {
        if (refersOther(s))
            return false;
        if (s->cRefKind != kRefFunction)
            continue;
        if (s->nFuncIndex >= g_aRawFunc.size())
            return false;
        const FuncInfo& row = g_aRawFunc[s->nFuncIndex];
        if (row.pfnFunc && (row.cCalcKind == 1 || !(callTraits(row.pfnFunc).bits & kCalcTraitOneBar)))
            return false;
    }
    return true;
}

}  // namespace

bool RunPlan::fits(const FormularC& f) const {
    const size_t n = f.vPCode.size(), syms = f.vSymbol.size();
    const auto within = [syms](const std::vector<uint8_t>& v) { return v.empty() || v.size() == syms; };
    const auto version = [&](const SeriesVersion& v) {
        return v.symbol < 0 || (size_t(v.symbol) < syms && v.series >= 0 && size_t(v.series) < versionOwner.size());
    };
    return skip.size() == n && chainAt.size() == n && ownCallKey.size() == n && within(noFill) && within(inChain) &&
           std::all_of(shared.begin(), shared.end(), [syms](const SharedBuffer& b) {
               return b.symbol >= 0 && size_t(b.symbol) < syms && b.owner >= 0 && size_t(b.owner) < syms;
           }) &&
           (versionAt.empty() || versionAt.size() == n) && std::all_of(versionAt.begin(), versionAt.end(), version) &&
           std::all_of(versionFirst.begin(), versionFirst.end(), version) &&
           std::all_of(versionOwner.begin(), versionOwner.end(), [syms](int k) { return k < 0 || size_t(k) < syms; });
}

RunPlan makeRunPlan(const FormularC& f) {
    RunPlan plan;
    if (hasJumps(f)) {
        // Run bar by bar: a number a jump leaves alone holds what the run
        // before gave, which for a changed last bar is that bar's old run.
        plan.skip.assign(f.vPCode.size(), 0);
        plan.chainAt.assign(f.vPCode.size(), -1);
    } else {
        plan = Planner(f).run();
    }
    plan.oneBar = plan.oneBar && callsAllowOneBar(f);
    plan.ownCallKey = callsWithOwnKeys(f);
    return plan;
}

}  // namespace calvex
