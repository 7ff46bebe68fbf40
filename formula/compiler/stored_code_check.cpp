#include "formula/compiler/stored_code_check.h"

#include "formula/compiler/function_registry.h"
#include "formula/compiler/p_code.h"
#include "formula/kernel/formular_c.h"
#include "formula/kernel/func_info.h"
#include "formula/kernel/kernel_symbols.h"

#include <cstring>

namespace {

template <size_t N>
bool ends(const char (&text)[N]) {
    return std::memchr(text, '\0', N) != nullptr;
}

bool valueType(char t) {
    return t == kTypeNumber || t == kTypeText || t == kTypeSeries || t == kTypeTextSeries;
}

bool symbolType(char t) { return valueType(t) || t == kTypeMulti || t == kTypeUntyped; }

// Whose value slots hold pointers the kernel makes.
bool holdsPointers(char t) { return t == kTypeText || t == kTypeSeries || t == kTypeTextSeries || t == kTypeMulti; }

const char* paramFault(const ParamInfoEx& p) {
    if (!valueType(p.cType))
        return "a parameter of unknown type";
    if (!ends(p.szCode) || !ends(p.szIntro) || !ends(p.szText))
        return "a parameter text without end";
    return nullptr;
}

const char* functionFault(const SymbolInfo& s, const IFunctionRegistry* registry) {
    if (s.nGivenArgs < 0 || s.nGivenArgs > kMaxCallArgs || s.nNeedArgs < 0 || s.nNeedArgs > kMaxCallArgs)
        return "a function call with an impossible argument count";
    if (!registry || s.nFuncIndex >= registry->count())
        return nullptr;
    const FuncRecordView row = registry->at(s.nFuncIndex);
    if (s.cType != row.signature[0])
        return "a function result of another type than the function's";
    if (s.cType == kTypeMulti &&
        std::strncmp(s.szOutTypes, row.outTypes, sizeof s.szOutTypes - 1) != 0)
        return "a function's outputs of other types than the function's";
    return nullptr;
}

const char* symbolFault(const SymbolInfo& s, const FormularC& f, const IFunctionRegistry* registry) {
    if (!ends(s.szName) || !ends(s.szRefName) || !ends(s.szOutName) || !ends(s.szStock))
        return "a symbol name without end";
    if (!symbolType(s.cType))
        return "a symbol of unknown type";
    if (s.cType == kTypeMulti) {
        const int outputs = calvex::outputCount(&s);
        if (outputs < 1)
            return "a multiple result without outputs";
        for (int k = 0; k < outputs; ++k)
            if (!valueType(s.szOutTypes[k]))
                return "an output of unknown type";
    }
    if (calvex::isTextConst(&s) && (s.nConstIndex < 0 || uint64_t(s.nConstIndex) >= f.vConstBuf.size()))
        return "a text constant past the constants";
    const int32_t ext = calvex::extIndex(&s);
    if (ext < 0 || size_t(ext) > f.vExtSymbol.size())
        return "draw attributes past the attributes";
    if (calvex::isParamSymbol(&s)) {
        const int32_t param = calvex::paramIndex(&s);
        if (param < 1 || size_t(param) > f.vParamData.size())
            return "a parameter past the parameters";
        if (f.vParamData[size_t(param - 1)].cType != s.cType)
            return "a parameter bound to a record of another type";
    }
    if (s.cRefKind == kRefFunction)
        return functionFault(s, registry);
    return nullptr;
}

// Operands name symbols by position; a label's second operand is its own
// instruction's position.
const char* codeFault(const P_Code& c, const FormularC& f) {
    for (int w = 0; w < 3; ++w) {
        const int32_t at = codeOperand(&c, w);
        const size_t end = c.nOp == op::kLbl && w == 1 ? f.vPCodeData.size() : f.vSymbolData.size();
        if (at < 0 || size_t(at) >= end)
            return "an instruction's operand past the symbols";
    }
    // A function has no lines: code compiled before a call named like a
    // catalogue formula was read as the formula is compiled afresh.
    if (c.nOp == op::kFrf) {
        const SymbolInfo& from = f.vSymbolData[size_t(codeOperand(&c, 2))];
        if (from.cRefKind == kRefFunction && from.cType != kTypeMulti)
            return "a line read from a function's result";
    }
    return nullptr;
}

}  // namespace

const char* storedCodeFault(FormularC& f, const IFunctionRegistry* registry) {
    for (const CompiledConstBuffer& c : f.vConstBuf)
        if (!ends(c.text))
            return "a text constant without end";
    for (const ParamInfoEx& p : f.vParamData)
        if (const char* why = paramFault(p))
            return why;
    for (const SymbolInfo& s : f.vSymbolData)
        if (const char* why = symbolFault(s, f, registry))
            return why;
    for (const P_Code& c : f.vPCodeData)
        if (const char* why = codeFault(c, f))
            return why;
    for (ParamInfoEx& p : f.vParamData) {
        calvex::setParamSeries(&p, nullptr);
        calvex::setParamTextPtr(&p, nullptr);
    }
    for (SymbolInfo& s : f.vSymbolData) {
        if (holdsPointers(s.cType))
            std::memset(s.value, 0, sizeof s.value);
        s.kernelFlag = 0;
        s.nRunIndex = -1;
    }
    return nullptr;
}
