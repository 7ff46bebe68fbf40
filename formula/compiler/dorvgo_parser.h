#pragma once

// Parser of the formula language and the tables of one compilation: the
// symbol list, parameter records, draw-attribute records, parse handles and
// the instruction store. One object serves one compilation on one thread;
// the generated automaton is reentrant (no global state), so compilations on
// several threads need no lock of their own. Catalogue formulas are looked up
// under g_gsLock; the function registry is read without a lock.
//
// Everything created during a parse is owned here and freed by Uninit (run by
// the destructor), whether the parse succeeded or not.

#include "formula/compiler/dorvgo_types.h"
#include "formula/compiler/ext_symbol_info.h"
#include "formula/compiler/p_code.h"
#include "formula/compiler/symbol_info.h"

#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CDorvGoLex;
class IFunctionRegistry;
struct ParamInfoEx;

// The catalogue set a set letter names ("i", "c", "t", "r", "m").
bool setOfLetter(const char* text, int16_t& set);

class CDorvGoParser {
public:
    // Results of yyparse.
    static constexpr int kAccepted = 0;
    static constexpr int kRejected = 1;
    static constexpr int kStackOverflow = 2;
    static constexpr int kInitialStack = 200;
    static constexpr int kMaxStack = 10000;

    // registry may be null (no functions); it must outlive the parser.
    explicit CDorvGoParser(const IFunctionRegistry* registry = nullptr);
    CDorvGoParser(const CDorvGoParser&) = delete;
    CDorvGoParser& operator=(const CDorvGoParser&) = delete;

    virtual void yyerror(const char* message);
    virtual int yylex(yy_CDorvGoParser_stype* value);
    virtual ~CDorvGoParser();
    virtual void Initial();
    virtual void Uninit();

    // Not owned. Without a text store the parser keeps names in its own.
    void SetLex(CDorvGoLex* lex) { m_pLex = lex; }
    void SetTextStore(std::list<std::string>* store) { m_pTexts = store; }
    int yyparse();

    const std::string& GetErrorText() const { return m_sError; }
    const char* GetLexText() const;
    PtrList* ProgramCode() const { return m_pProgram; }
    SymbolInfo* ReturnLabel() const { return m_pReturnLabel; }
    const std::vector<SymbolInfo*>& Symbols() const { return m_aSymbols; }
    const std::vector<ParamInfoEx*>& Params() const { return m_aParams; }
    const std::vector<ExtSymbolInfo*>& ExtRecords() const { return m_aExt; }
    const std::vector<XVoidPt>& Handles() const { return m_aHandles; }
    const std::vector<P_Code*>& Instructions() const { return m_aCodes; }
    int StatementCount() const { return m_nStmt; }
    const DorvGoType& Location() const { return m_loc; }

    // Symbol table (symbol_table.cpp, symbol_rules.cpp).
    const char* CreateDump(const char* text, int isLabel);
    SymbolInfo* OnlyFindSym(const char* name);
    SymbolInfo* GetSymbol(const char* name, int refKind = 0, int16_t set = 0);
    SymbolInfo* GetSymbolByRefStr(const char* name, const char* refText, int refKind, int16_t set);
    SymbolInfo* CreateSym(const char* name, bool isConst, char type);
    ParamInfoEx* CreateParam(const char* name, char type);
    void CopySymbol(const SymbolInfo* source, SymbolInfo* target);
    void SetPropertyEx(SymbolInfo* symbol, const char* text, const char* unused = nullptr);
    bool CheckFunc(SymbolInfo* call, SymbolInfo* function, const PtrList* arguments);
    bool CheckBody();
    void DeleteSym(SymbolInfo* symbol);
    char TransferType(const SymbolInfo* a, const SymbolInfo* b, const SymbolInfo* c) const;
    bool JudgeLetType(SymbolInfo* target, const SymbolInfo* source) const;
    bool IsParamOK(SymbolInfo*, PtrList*) const { return true; }
    SymbolInfo* CreateFromFunOrGS(const char*, int) { return nullptr; }
    void GenFuncParam0() {}
    void LayerPlus();
    void LayerDecre();
    int Layer() const { return int(m_aLayers.size()); }

    // P-code building (pcode_builder.cpp, code_rewrite.cpp).
    P_Code* GenPCode(uint32_t opcode, SymbolInfo* a, SymbolInfo* b = nullptr, SymbolInfo* c = nullptr);
    PtrList* PushHandle(PtrList* list, void* item);
    std::vector<double>* PushDouble(std::vector<double>* list, double value);
    PtrList* CombineBegin(PtrList*& target, PtrList*& source);
    PtrList* CombineEnd(PtrList*& target, PtrList*& source);
    PtrList* CombineCurByVal(PtrList*& target, PtrList*& source, P_Code* before);
    void DeleteHandle(void* list, int32_t kind);
    void ChangeOP_GSREF(SymbolInfo* result, SymbolInfo* called);
    void ReCreateCode(SymbolInfo* source, SymbolInfo* target, const char* suffix);
    P_Code* CreatePCode(const char* opcode, SymbolInfo* a, SymbolInfo* b, SymbolInfo* c, bool isMain);

    // Grammar actions (grammar_actions.cpp, call_actions.cpp); false ends the parse.
    PtrList* ActProgram(PtrList* statements);
    void ActSection(int cls, PtrList* lines);
    PtrList* ActDeclLine(PtrList* lines, PtrList* line);
    PtrList* ActDeclFirst(char type, ParamInfoEx* param);
    PtrList* ActDeclNext(PtrList* line, ParamInfoEx* param);
    ParamInfoEx* ActDeclarator(const char* name);
    ParamInfoEx* ActDeclaratorValues(const char* name, const std::vector<double>* values);
    ParamInfoEx* ActDeclaratorText(const char* name, const char* text);
    PtrList* ActStatements(PtrList* list, PtrList* statement);
    PtrList* ActLabelled(const char* name, PtrList* statement);
    PtrList* ActEmptyStatement();
    PtrList* ActExprStatement(SymbolInfo* expr, PtrList* attributes);
    PtrList* ActReturn(SymbolInfo* expr);
    ExtSymbolInfo* ActAttribute(int token, const char* text);
    ExtSymbolInfo* ActLineStyle(int style);
    SymbolInfo* ActComma(SymbolInfo* left, SymbolInfo* right);
    SymbolInfo* ActPlain(SymbolInfo* s);
    SymbolInfo* ActAssign(SymbolInfo* target, int op, SymbolInfo* value);
    SymbolInfo* ActConditional(SymbolInfo* cond, SymbolInfo* yes, SymbolInfo* no);
    SymbolInfo* ActBinary(uint32_t opcode, SymbolInfo* left, SymbolInfo* right);
    SymbolInfo* ActPrefixStep(uint32_t opcode, SymbolInfo* x);
    SymbolInfo* ActUnary(char op, SymbolInfo* x);
    SymbolInfo* ActIndex(SymbolInfo* array, SymbolInfo* index);
    SymbolInfo* ActCallEmpty(SymbolInfo* function);
    SymbolInfo* ActCall(SymbolInfo* function, PtrList* arguments);
    SymbolInfo* ActOutputRef(SymbolInfo* left, const char* name);
    // NAME(args).LINE and NAME().LINE (arguments null).
    SymbolInfo* ActCallLine(SymbolInfo* function, PtrList* arguments, const char* line);
    SymbolInfo* ActStockRef(SymbolInfo* left, const char* name);
    SymbolInfo* ActPeriodRef(SymbolInfo* left, const char* name);
    SymbolInfo* ActNumberedOutput(SymbolInfo* left, double number, const char* text);
    SymbolInfo* ActPostfixStep(uint32_t opcode, SymbolInfo* x);
    SymbolInfo* ActIdentifier(const char* name);
    SymbolInfo* ActConstant(double value, const char* text);
    SymbolInfo* ActString(const char* text);

private:
    struct LayerInfo {
        SymbolInfo* continueTarget = nullptr;
        SymbolInfo* breakTarget = nullptr;
        SymbolInfo* switchValue = nullptr;
        PtrList* cases = nullptr;
    };

    SymbolInfo* newSymbol(const char* name);
    void reindexName(const char* name);
    SymbolInfo* freshTemp(char cls);
    P_Code* emit(SymbolInfo* owner, uint32_t opcode, SymbolInfo* a, SymbolInfo* b = nullptr,
                 SymbolInfo* c = nullptr);
    // Code moves between symbols; the code pointers sit unaligned in the
    // packed record, so no reference to them is ever formed.
    void appendCode(SymbolInfo* to, SymbolInfo* from);
    void prependCode(SymbolInfo* to, SymbolInfo* from);
    void appendCodeTo(PtrList*& list, SymbolInfo* from);
    void emitTo(PtrList*& list, uint32_t opcode, SymbolInfo* a, SymbolInfo* b = nullptr,
                SymbolInfo* c = nullptr);
    void reportf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool resolveParam(SymbolInfo* s, const char* key);
    bool resolveFunction(SymbolInfo* s, const char* key, bool rawDrawFlag);
    bool resolveFormula(SymbolInfo* s, const char* key, int16_t set);
    // References to catalogue formulas that a name alone does not reach.
    SymbolInfo* formulaNamesake(SymbolInfo* left, const char* line);
    // The line name of left, written as written, with its FRF.
    SymbolInfo* lineOf(SymbolInfo* left, const char* name, const char* written);
    // Whether the catalogue formula left refers to has the line, and takes
    // given arguments; reported when not. True when its shape is unknown.
    bool formulaHasLine(const SymbolInfo* left, const char* line, const char* written);
    bool formulaTakes(const SymbolInfo* formula, int given);
    SymbolInfo* formulaOfSet(SymbolInfo* letter, const std::string& prefix, const char* code, int16_t set);
    bool otherSetOf(const char* code, int16_t& set, const char*& letter) const;
    ExtSymbolInfo* newExtRecord();
    void attachAttributes(SymbolInfo* s, PtrList* attributes);
    void unnamedLine(PtrList*& list, SymbolInfo* expr);
    SymbolInfo* renamedOperand(SymbolInfo* x, const char* suffix, const SymbolInfo* target);
    void releaseHandle(const XVoidPt& h);
    void forgetSharedList(PtrList* list);
    std::list<std::string>& texts() { return m_pTexts ? *m_pTexts : m_ownTexts; }

    const IFunctionRegistry* m_pRegistry;
    CDorvGoLex* m_pLex = nullptr;
    std::list<std::string>* m_pTexts = nullptr;
    std::list<std::string> m_ownTexts;
    std::vector<SymbolInfo*> m_aSymbols;
    // First symbol of each name (ASCII lower case), for lookups.
    std::unordered_map<std::string, SymbolInfo*> m_symbolIndex;
    std::vector<ParamInfoEx*> m_aParams;
    std::vector<ExtSymbolInfo*> m_aExt;
    std::vector<XVoidPt> m_aHandles;
    std::vector<P_Code*> m_aCodes;
    std::unordered_set<PtrList*> m_sharedLists;
    std::vector<LayerInfo> m_aLayers;
    SymbolInfo* m_pReturnLabel = nullptr;
    PtrList* m_pProgram = nullptr;
    std::string m_sError;
    DorvGoType m_loc;
    int m_nTemp = 0;
    int m_nStmt = 0;
    int m_nCode = 0;
    int m_nErrors = 0;
    bool m_bMainMade = false;
};
