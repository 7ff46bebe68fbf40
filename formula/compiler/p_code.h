#pragma once

// One P-code instruction. The record is copied byte for byte into compiled
// code, so its layout is a contract. Opcodes are their texts packed into a
// 32-bit word, first character in the lowest byte.

#include <cstddef>
#include <cstdint>
#include <vector>

struct SymbolInfo;

#pragma pack(push, 1)

struct P_Code {
    int32_t nIndex;
    uint32_t nOp;
    uint8_t nArgs;
    char reserved[4];
    SymbolInfo* opA;
    SymbolInfo* opB;
    SymbolInfo* opC;
};

#pragma pack(pop)

static_assert(sizeof(P_Code) == 37, "P_Code layout");
static_assert(offsetof(P_Code, nOp) == 4, "P_Code layout");
static_assert(offsetof(P_Code, nArgs) == 8, "P_Code layout");
static_assert(offsetof(P_Code, opA) == 13, "P_Code layout");
static_assert(offsetof(P_Code, opB) == 21, "P_Code layout");
static_assert(offsetof(P_Code, opC) == 29, "P_Code layout");

// A code list (instructions), an argument list (symbols) or any other list
// of pointers the parse builds.
using PtrList = std::vector<void*>;

constexpr uint32_t packOpcode(const char* text)
{
    uint32_t op = 0;
    for (int i = 0; i < 4 && text[i] != '\0'; ++i)
        op |= uint32_t(uint8_t(text[i])) << (8 * i);
    return op;
}

namespace op {
constexpr uint32_t kAdd = packOpcode("+");
constexpr uint32_t kSub = packOpcode("-");
constexpr uint32_t kMul = packOpcode("*");
constexpr uint32_t kDiv = packOpcode("/");
constexpr uint32_t kMod = packOpcode("%");
constexpr uint32_t kLt = packOpcode("<");
constexpr uint32_t kGt = packOpcode(">");
constexpr uint32_t kLe = packOpcode("<=");
constexpr uint32_t kGe = packOpcode(">=");
constexpr uint32_t kEq = packOpcode("==");
constexpr uint32_t kNe = packOpcode("!=");
constexpr uint32_t kAnd = packOpcode("&&");
constexpr uint32_t kOr = packOpcode("||");
constexpr uint32_t kShl = packOpcode("<<");
constexpr uint32_t kShr = packOpcode(">>");
constexpr uint32_t kBitAnd = packOpcode("&");
constexpr uint32_t kBitXor = packOpcode("^");
constexpr uint32_t kBitOr = packOpcode("|");
constexpr uint32_t kUna = packOpcode("UNA");
constexpr uint32_t kInc = packOpcode("++");
constexpr uint32_t kDec = packOpcode("--");
constexpr uint32_t kLet = packOpcode(":=");
constexpr uint32_t kOut = packOpcode(":");
constexpr uint32_t kRef = packOpcode("REF");
constexpr uint32_t kPush = packOpcode("PUSH");
constexpr uint32_t kFuc = packOpcode("FUC");
constexpr uint32_t kPop = packOpcode("POP");
constexpr uint32_t kFrf = packOpcode("FRF");
constexpr uint32_t kLbl = packOpcode("LBL");
constexpr uint32_t kJmp = packOpcode("JMP");
constexpr uint32_t kJnt = packOpcode("JNT");
constexpr uint32_t kJe = packOpcode("JE");
constexpr uint32_t kNop = packOpcode("NOP");
constexpr uint32_t kMain = packOpcode("MAIN");
}  // namespace op

static_assert(op::kPush == 0x48535550u && op::kLet == 0x00003D3Au, "opcode packing");
