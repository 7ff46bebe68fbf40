/*
 * Copies the records of a finished parse into five tables and replaces the pointers between them
 * by positions. The instructions are copied first, while their operands are counted; the counts
 * then decide which symbols are kept and so where each one stands. Only when all positions are
 * known are instructions and symbols rewritten. Until then the copies still point at the parser's
 * records, which must stay alive during the call.
 */
#include "formula/compiler/ir_packer.h"

#include "formula/compiler/dorvgo_parser.h"

#include <map>

namespace {

using Positions = std::map<const void*, int32_t>;

int32_t positionOf(const Positions& positions, const void* p) {
    auto it = positions.find(p);
    return it == positions.end() ? 0 : it->second;
}

// The field is copied bytewise because the record is packed and the pointer in it may be
// unaligned.
template <typename T>
const void* pointerField(const SymbolInfo& s, size_t offset) {
    T* p;
    std::memcpy(&p, reinterpret_cast<const char*>(&s) + offset, sizeof p);
    return p;
}

void countUses(const PtrList* program, std::map<const SymbolInfo*, int>& uses, PackedTables& out,
               uint8_t* hasJump) {
    if (!program)
        return;
    for (const void* item : *program) {
        const auto* code = static_cast<const P_Code*>(item);
        for (const SymbolInfo* s : {code->opA, code->opB, code->opC})
            if (s)
                ++uses[s];
        if (code->nOp == op::kJe || code->nOp == op::kJnt)
            *hasJump = 1;
        out.codes.push_back(*code);
    }
}

void keepSymbols(const CDorvGoParser& parser, const std::map<const SymbolInfo*, int>& uses, bool jump,
                 PackedTables& out, Positions& positions) {
    for (const SymbolInfo* s : parser.Symbols()) {
        const bool operand = uses.count(s) > 0;
        // A symbol that no instruction uses is dropped. The exception is an unnamed output in a
        // program without conditional jumps.
        if (!operand && (jump || s->cClass != kClassUnnamedOutput))
            continue;
        SymbolInfo copy = *s;
        // The text of a constant moves to its own table and the symbol keeps its index there, 0
        // for the first. The pointer bytes are cleared so that no address gets into the table. The
        // zeroed buffer and the cut at size - 1 keep the text terminated.
        if (s->cType == kTypeText && s->cClass == kClassConst) {
            CompiledConstBuffer text{};
            const char* p = symbolText(s);
            if (p)
                std::strncpy(text.text, p, sizeof text.text - 1);
            copy.nConstIndex = int64_t(out.consts.size());
            out.consts.push_back(text);
            std::memset(copy.value, 0, sizeof(void*));
        }
        // Only operands need a position, as no instruction refers to the other kept symbols.
        if (operand)
            positions[s] = int32_t(out.symbols.size());
        out.symbols.push_back(copy);
    }
}

void fixInstructions(PackedTables& out, const Positions& positions) {
    for (size_t k = 0; k < out.codes.size(); ++k) {
        P_Code& code = out.codes[k];
        // The operands are read out before the 24 bytes that hold them are cleared.
        const SymbolInfo* ops[3] = {code.opA, code.opB, code.opC};
        int32_t words[3];
        for (int i = 0; i < 3; ++i)
            words[i] = ops[i] ? positionOf(positions, ops[i]) : 0;
        std::memset(reinterpret_cast<char*>(&code) + kCodeOperandOffset, 0, 24);
        for (int i = 0; i < 3; ++i)
            setCodeOperand(&code, i, words[i]);
        code.nIndex = int32_t(k);
        // A label learns its own place. If instruction 7 is a label whose symbol stands at 3, its
        // first two operands become 3 and 7, and symbol 3 becomes a number with the value 7.
        if (code.nOp == op::kLbl && size_t(words[0]) < out.symbols.size()) {
            SymbolInfo& label = out.symbols[size_t(words[0])];
            label.cType = kTypeNumber;
            setSymbolInt(&label, int32_t(k));
            setCodeOperand(&code, 1, int32_t(k));
        }
    }
}

void fixSymbols(PackedTables& out, const Positions& params, const Positions& exts) {
    for (SymbolInfo& s : out.symbols) {
        // Both pointers are fetched before the fields are overwritten with 32-bit positions.
        const void* param = pointerField<ParamInfoEx>(s, kSymbolParamOffset);
        const void* ext = pointerField<ExtSymbolInfo>(s, kSymbolExtOffset);
        // Stored as position + 1, so 0 can mean none: the first parameter is written as 1.
        setSymbolField32(&s, kSymbolParamOffset, param ? positionOf(params, param) + 1 : 0);
        setSymbolField32(&s, kSymbolExtOffset, ext ? positionOf(exts, ext) + 1 : 0);
        std::memset(reinterpret_cast<char*>(&s) + kSymbolExtOffset + 8, 0, 8);
        std::memset(reinterpret_cast<char*>(&s) + kSymbolParamOffset + 8, 0, 16);
        // Outputs keep one mark of being unnamed: bExprValue.
        if (s.cClass == kClassOutput)
            s.bExprValue = 0;
        // This has to follow the test for kClassOutput. In the other order a converted unnamed
        // output would lose its mark at once.
        if (s.cClass == kClassUnnamedOutput) {
            s.cClass = kClassOutput;
            s.bExprValue = 1;
        }
    }
}

}  // namespace

void packTables(const CDorvGoParser& parser, PackedTables& out, uint8_t* hasJump) {
    std::map<const SymbolInfo*, int> uses;
    countUses(parser.ProgramCode(), uses, out, hasJump);
    Positions symbols, params, exts;
    // countUses must have run, since both the counts and hasJump decide what is kept. A hasJump
    // that was already set on entry counts as a jump too.
    keepSymbols(parser, uses, *hasJump != 0, out, symbols);
    for (const ParamInfoEx* p : parser.Params()) {
        params[p] = int32_t(out.params.size());
        out.params.push_back(*p);
    }
    for (const ExtSymbolInfo* e : parser.ExtRecords()) {
        exts[e] = int32_t(out.exts.size());
        out.exts.push_back(*e);
    }
    fixInstructions(out, symbols);
    fixSymbols(out, params, exts);
}
