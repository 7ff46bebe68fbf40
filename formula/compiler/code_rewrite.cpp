// Rewrites of generated code for formula output references and period
// references.
#include "formula/compiler/dorvgo_parser.h"

#include <algorithm>
#include <string>

namespace {

// Bits for opA, opB and opC, so kJnt's kA | kC is 5. ReCreateCode renames just the operands whose
// bit is set and passes the others on unchanged.
enum OperandMask { kA = 1, kB = 2, kC = 4 };

// Operands an opcode uses; 0 for opcodes that are dropped.
int operandsUsed(uint32_t opcode)
{
    switch (opcode) {
    case op::kLbl:
    case op::kJmp:
    case op::kPush:
    case op::kPop:
        return kA;
    case op::kFuc:
    case op::kInc:
    case op::kDec:
        return kA | kB;
    case op::kJnt:
        return kA | kC;
    case op::kAdd: case op::kSub: case op::kMul: case op::kDiv: case op::kMod:
    case op::kLt: case op::kGt: case op::kLe: case op::kGe: case op::kEq: case op::kNe:
    case op::kAnd: case op::kOr: case op::kShl: case op::kShr:
    case op::kBitAnd: case op::kBitXor: case op::kBitOr:
    case op::kUna: case op::kLet: case op::kOut: case op::kRef: case op::kFrf: case op::kJe:
        return kA | kB | kC;
    default:
        return 0;
    }
}

}  // namespace

// Moves the kFrf codes that name called in opA over to result. Each must also be in m_aCodes,
// where it goes to the end, so the moved codes keep their relative order there.
void CDorvGoParser::ChangeOP_GSREF(SymbolInfo* result, SymbolInfo* called)
{
    if (!called->pCode)
        return;
    PtrList& list = *called->pCode;
    std::vector<P_Code*> moved;
    for (auto it = list.begin(); it != list.end();) {
        auto* code = static_cast<P_Code*>(*it);
        if (code->nOp == op::kFrf && code->opA == called) {
            code->opC = result;
            moved.push_back(code);
            it = list.erase(it);
            m_aCodes.erase(std::find(m_aCodes.begin(), m_aCodes.end(), code));
            m_aCodes.push_back(code);
        } else {
            ++it;
        }
    }
    // Pushed only after the loop, so the list being walked does not grow under its iterator if
    // both symbols share it.
    for (P_Code* code : moved)
        result->pCode = PushHandle(result->pCode, code);
}

SymbolInfo* CDorvGoParser::renamedOperand(SymbolInfo* x, const char* suffix, const SymbolInfo* target)
{
    if (!x)
        return nullptr;
    std::string name = std::string(x->szName) + "_" + suffix;
    SymbolInfo* renamed = GetSymbol(CreateDump(name.c_str(), 0), 0, 0);
    CopySymbol(x, renamed);
    // Set after the copy, so the target's period wins over the one of x.
    renamed->nPeriod = target->nPeriod;
    return renamed;
}

void CDorvGoParser::ReCreateCode(SymbolInfo* source, SymbolInfo* target, const char* suffix)
{
    if (!source->pCode)
        return;
    if (!target->pCode)
        target->pCode = PushHandle(nullptr, nullptr);
    SymbolInfo* last = source;
    // Works on a copy of the list, because the pushes below would otherwise change it mid-loop
    // when source and target share one.
    const PtrList instructions = *source->pCode;
    for (void* item : instructions) {
        auto* code = static_cast<P_Code*>(item);
        int used = operandsUsed(code->nOp);
        if (used == 0)
            continue;
        SymbolInfo* a = (used & kA) ? renamedOperand(code->opA, suffix, target) : code->opA;
        SymbolInfo* b = (used & kB) ? renamedOperand(code->opB, suffix, target) : code->opB;
        SymbolInfo* c = (used & kC) ? renamedOperand(code->opC, suffix, target) : code->opC;
        if (code->opC == source && (used & kC))
            last = c;
        else if (code->opB == source && (used & kB))
            last = b;
        else if (code->opA == source && (used & kA))
            last = a;
        target->pCode = PushHandle(target->pCode, GenPCode(code->nOp, a, b, c));
    }
    target->pCode = PushHandle(target->pCode, GenPCode(op::kLet, target, target, last));
}
