// Instructions and the lists that carry them during a parse.
#include "formula/compiler/dorvgo_parser.h"

#include <algorithm>
#include <cstring>

P_Code* CDorvGoParser::GenPCode(uint32_t opcode, SymbolInfo* a, SymbolInfo* b, SymbolInfo* c)
{
    auto* code = new P_Code();
    code->nIndex = m_nCode++;
    code->nOp = opcode;
    code->opA = a;
    code->opB = b;
    code->opC = c;
    m_aCodes.push_back(code);
    return code;
}

PtrList* CDorvGoParser::PushHandle(PtrList* list, void* item)
{
    if (!list) {
        list = new PtrList();
        m_aHandles.push_back(XVoidPt{kHandlePointers, list});
    }
    if (item)
        list->push_back(item);
    return list;
}

std::vector<double>* CDorvGoParser::PushDouble(std::vector<double>* list, double value)
{
    if (!list) {
        list = new std::vector<double>();
        m_aHandles.push_back(XVoidPt{kHandleNumbers, list});
    }
    list->push_back(value);
    return list;
}

PtrList* CDorvGoParser::CombineBegin(PtrList*& target, PtrList*& source)
{
    return CombineCurByVal(target, source, nullptr);
}

PtrList* CDorvGoParser::CombineEnd(PtrList*& target, PtrList*& source)
{
    if (!target)
        target = PushHandle(nullptr, nullptr);
    if (source && source != target) {
        target->insert(target->end(), source->begin(), source->end());
        PtrList* gone = source;
        source = nullptr;
        DeleteHandle(gone, kHandlePointers);
    }
    return target;
}

// Without an instruction the source goes before the target's first; with one
// it goes before that instruction, or at the end when it is not there.
PtrList* CDorvGoParser::CombineCurByVal(PtrList*& target, PtrList*& source, P_Code* before)
{
    if (!target)
        target = PushHandle(nullptr, nullptr);
    if (source && source != target) {
        auto at = before ? std::find(target->begin(), target->end(), static_cast<void*>(before))
                         : target->begin();
        target->insert(at, source->begin(), source->end());
        PtrList* gone = source;
        source = nullptr;
        DeleteHandle(gone, kHandlePointers);
    }
    return target;
}

void CDorvGoParser::DeleteHandle(void* list, int32_t kind)
{
    if (kind != kHandlePointers)
        return;
    for (auto it = m_aHandles.rbegin(); it != m_aHandles.rend(); ++it) {
        if (it->kind == kind && it->ptr == list) {
            XVoidPt h = *it;
            m_aHandles.erase(std::next(it).base());
            forgetSharedList(static_cast<PtrList*>(list));
            releaseHandle(h);
            return;
        }
    }
}

// Symbols that share a freed code list must not keep pointing at it.
void CDorvGoParser::forgetSharedList(PtrList* list)
{
    if (m_sharedLists.erase(list) == 0)
        return;
    for (SymbolInfo* s : m_aSymbols)
        if (s->pCode == list)
            s->pCode = nullptr;
}

void CDorvGoParser::releaseHandle(const XVoidPt& h)
{
    switch (h.kind) {
    case kHandleNumbers:
        delete static_cast<std::vector<double>*>(h.ptr);
        break;
    case kHandleSymbols:
    case kHandleParams:
    case kHandlePointers:
        delete static_cast<PtrList*>(h.ptr);
        break;
    default:
        delete static_cast<std::vector<unsigned char>*>(h.ptr);
        break;
    }
}

void CDorvGoParser::appendCode(SymbolInfo* to, SymbolInfo* from)
{
    PtrList* target = to->pCode;
    PtrList* source = from->pCode;
    CombineEnd(target, source);
    from->pCode = source;
    to->pCode = target;
}

void CDorvGoParser::prependCode(SymbolInfo* to, SymbolInfo* from)
{
    PtrList* target = to->pCode;
    PtrList* source = from->pCode;
    CombineBegin(target, source);
    from->pCode = source;
    to->pCode = target;
}

void CDorvGoParser::appendCodeTo(PtrList*& list, SymbolInfo* from)
{
    PtrList* source = from->pCode;
    CombineEnd(list, source);
    from->pCode = source;
}

P_Code* CDorvGoParser::emit(SymbolInfo* owner, uint32_t opcode, SymbolInfo* a, SymbolInfo* b, SymbolInfo* c)
{
    P_Code* code = GenPCode(opcode, a, b, c);
    owner->pCode = PushHandle(owner->pCode, code);
    owner->pLastCode = code;
    return code;
}

void CDorvGoParser::emitTo(PtrList*& list, uint32_t opcode, SymbolInfo* a, SymbolInfo* b, SymbolInfo* c)
{
    list = PushHandle(list, GenPCode(opcode, a, b, c));
}

namespace {

int operandCount(const char* opcode)
{
    static const char* const kTwo[] = {"!", ":", "CMP", "=+"};
    static const char* const kThree[] = {"%", "*", "+", "-", "/", "<", ">", "&&", "!=", "<=", "==", ">=", "||", "REF"};
    static const char* const kOne[] = {"FUC", "BRK", "LOP", "CNT", "DO"};
    for (const char* t : kTwo)
        if (std::strcmp(opcode, t) == 0)
            return 2;
    for (const char* t : kThree)
        if (std::strcmp(opcode, t) == 0)
            return 3;
    for (const char* t : kOne)
        if (std::strcmp(opcode, t) == 0)
            return 1;
    return 0;
}

}  // namespace

P_Code* CDorvGoParser::CreatePCode(const char* opcode, SymbolInfo* a, SymbolInfo* b, SymbolInfo* c, bool isMain)
{
    if (isMain && !m_bMainMade) {
        GenPCode(op::kMain, nullptr);
        m_bMainMade = true;
    }
    P_Code* code = GenPCode(packOpcode(opcode), a, b, c);
    code->nArgs = uint8_t(operandCount(opcode));
    return code;
}
