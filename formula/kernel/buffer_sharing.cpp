// Which compiler temporaries of a straight-line program may compute straight
// into another symbol's series.
#include "formula/kernel/buffer_sharing.h"

#include "formula/compiler/elf_container.h"
#include "formula/kernel/kernel_symbols.h"

#include <cstring>
#include <map>

namespace calvex {

namespace {

bool elementWise(uint32_t code) {
    // Operators that write every bar of their window whatever the operands.
    return code == op::kAdd || code == op::kSub || code == op::kMul || code == op::kMod || code == op::kDiv ||
           code == op::kInc || code == op::kDec;
}

bool isTemporary(const SymbolInfo* s) {
    return std::strncmp(s->szName, "__T", 3) == 0 && s->cClass == kClassVariable;
}

bool ownSeries(const SymbolInfo* s) { return s && s->cType == kTypeSeries && !refersOther(s); }

struct Uses {
    int reads = 0;
    int writes = 0;
    int firstRead = -1;
};

class Analysis {
public:
    explicit Analysis(const FormularC& f) : m_f(f) {}

    std::vector<SharedBuffer> run() {
        count();
        for (size_t i = 0; i < m_f.vPCode.size(); ++i) {
            const P_Code* c = m_f.vPCode[i];
            if (elementWise(c->nOp))
                shareOperand(int(i));
            else if (c->nOp == op::kOut || c->nOp == op::kLet)
                shareWithTarget(int(i));
        }
        std::vector<SharedBuffer> out;
        for (const auto& [s, group] : m_group) {
            SymbolInfo* owner = ownerOf(group);
            if (owner != s)
                out.push_back({s, owner});
        }
        return out;
    }

private:
    SymbolInfo* operand(const P_Code* c, int w) const {
        const int32_t idx = codeOperand(c, w);
        return idx >= 0 && size_t(idx) < m_f.vSymbol.size() ? m_f.vSymbol[size_t(idx)] : nullptr;
    }
    void read(SymbolInfo* s, int at) {
        if (!s)
            return;
        Uses& u = m_uses[s];
        if (u.reads++ == 0)
            u.firstRead = at;
    }
    void write(SymbolInfo* s) {
        if (s)
            ++m_uses[s].writes;
    }

    // Reads and writes of every symbol, and the arguments of each call.
    void count() {
        for (size_t i = 0; i < m_f.vPCode.size(); ++i) {
            const P_Code* c = m_f.vPCode[i];
            const int at = int(i);
            SymbolInfo *a = operand(c, 0), *b = operand(c, 1), *cc = operand(c, 2);
            switch (c->nOp) {
            case op::kPush:
                read(a, at);
                break;
            case op::kFuc:
                write(a);
                break;
            case op::kOut: case op::kLet: case op::kFrf:
                write(a);
                read(cc, at);
                break;
            case op::kUna:
                write(a);
                read(cc, at);
                break;
            case packOpcode("!"): case op::kInc: case op::kDec:
                write(a);
                read(b, at);
                break;
            case op::kPop: case op::kLbl: case op::kNop:
                break;
            default:
                write(a);
                read(b, at);
                read(cc, at);
                break;
            }
        }
    }

    bool writtenOnce(SymbolInfo* t) const {
        auto it = m_uses.find(t);
        return ownSeries(t) && isTemporary(t) && it != m_uses.end() && it->second.writes == 1;
    }
    bool readOnce(SymbolInfo* t) const {
        auto it = m_uses.find(t);
        return it != m_uses.end() && it->second.reads == 1;
    }
    // An operator's temporary read by one instruction only.
    bool dyingTemporary(SymbolInfo* t) const { return t->cRefKind == kRefOwn && writtenOnce(t) && readOnce(t); }

    // R = B op C, with B or C a temporary read only here and computed by an
    // element-wise operator: R may reuse its series in place.
    void shareOperand(int at) {
        const P_Code* c = m_f.vPCode[size_t(at)];
        SymbolInfo* r = operand(c, 0);
        if (!r || r->cRefKind != kRefOwn || !writtenOnce(r))
            return;
        for (int w = 1; w <= 2; ++w) {
            SymbolInfo* t = operand(c, w);
            if (t && t != r && dyingTemporary(t) && m_elementDefined.count(t)) {
                join(r, t);
                break;
            }
        }
        m_elementDefined[r] = at;
    }

    // A := T right after the instruction computing T: that instruction may
    // write A's series itself.
    void shareWithTarget(int at) {
        if (at < 1)
            return;
        const P_Code* assign = m_f.vPCode[size_t(at)];
        SymbolInfo* a = operand(assign, 0);
        SymbolInfo* t = operand(assign, 2);
        // A call's argument pops do nothing at run time.
        int d = at - 1;
        while (d > 0 && (m_f.vPCode[size_t(d)]->nOp == op::kPop || m_f.vPCode[size_t(d)]->nOp == op::kNop))
            --d;
        const P_Code* def = m_f.vPCode[size_t(d)];
        if (!t || operand(def, 0) != t || !ownSeries(a) || a->cRefKind != kRefOwn || isParamSymbol(a) ||
            (a->cClass != kClassVariable && a->cClass != kClassOutput) || m_uses[a].writes != 1)
            return;
        // A read before it is assigned must read what it held, not T.
        const Uses& ua = m_uses[a];
        if (ua.reads > 0 && ua.firstRead <= at)
            return;
        const bool byOperator = elementWise(def->nOp) && m_elementDefined.count(t) && dyingTemporary(t);
        const bool byFunction = def->nOp == op::kFuc && t->cRefKind == kRefFunction && t->nGivenArgs > 0 &&
                                writtenOnce(t) && readOnce(t);
        if (!byOperator && !byFunction)
            return;
        if (m_group.count(a))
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
    void join(SymbolInfo* r, SymbolInfo* t) {
        SymbolInfo* root = find(t);
        m_group[find(r)] = root;
    }
    SymbolInfo* ownerOf(SymbolInfo* s) {
        SymbolInfo* root = find(s);
        auto it = m_owner.find(root);
        return it == m_owner.end() ? root : it->second;
    }

    const FormularC& m_f;
    std::map<SymbolInfo*, Uses> m_uses;
    std::map<SymbolInfo*, int> m_elementDefined;
    std::map<SymbolInfo*, SymbolInfo*> m_group;
    std::map<SymbolInfo*, SymbolInfo*> m_owner;
};

bool hasJumps(const FormularC& f) {
    for (const P_Code* c : f.vPCode)
        if (c->nOp == op::kJmp || c->nOp == op::kJnt || c->nOp == op::kJe)
            return true;
    return false;
}

}  // namespace

std::vector<SharedBuffer> sharedBuffers(const FormularC& f) {
    if (hasJumps(f))
        return {};
    return Analysis(f).run();
}

}  // namespace calvex
