%code requires {
#include "formula/compiler/dorvgo_types.h"
class CDorvGoParser;
}

%code {
// Grammar of the formula language. Every action forwards to a member of
// CDorvGoParser; an action that fails ends the parse with 1.
#include "formula/compiler/dorvgo_parser.h"
#include "formula/compiler/draw_values.h"
#include "formula/compiler/p_code.h"
#include "formula/compiler/symbol_info.h"

#include <cstring>

#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
// The texts the parser reports for a syntax error and a full stack.
#define YY_(Msgid) dorvgoMessage(Msgid)

static const char* dorvgoMessage(const char* text)
{
    if (std::strcmp(text, "syntax error") == 0)
        return "parse error";
    if (std::strcmp(text, "memory exhausted") == 0)
        return "parser stack overflow";
    return text;
}

static int dorvgolex(yy_CDorvGoParser_stype* value, CDorvGoParser* self) { return self->yylex(value); }
static void dorvgoerror(CDorvGoParser* self, const char* message) { self->yyerror(message); }

#define FAIL_IF_NULL(x) do { if (!(x)) YYABORT; } while (0)
}

%define api.pure full
%define api.prefix {dorvgo}
%define api.value.type {yy_CDorvGoParser_stype}
%parse-param {CDorvGoParser* self}
%lex-param {CDorvGoParser* self}
%expect 0

%token AND_OP OR_OP LE_OP GE_OP EQ_OP NE_OP LABEL_OP ASSIGN_OP LEFT_OP RIGHT_OP INC_OP DEC_OP ELLIPSIS
%token KW_INPUTS KW_PARAMS KW_VARS KW_TRUE KW_FALSE KW_RETURN
%token TYPE_NUMERIC TYPE_NUMERICSERIES TYPE_NUMERICREF TYPE_BOOL TYPE_BOOLREF TYPE_BOOLSERIES
%token TYPE_STRING TYPE_STRINGREF TYPE_STRINGSERIES
%token LS_VOLSTICK LS_COLORSTICK LS_CIRCLEDOT LS_STICK LS_LINESTICK LS_ZBCIRCLEDOT LS_ZBCROSSDOT
%token LS_POINTDOT LS_NODRAW
%token COLOR_HEX COLOR_NAME LINETHICK PRECISION ALIGN PLAYSOUND UNIT FUNIT
%token IDENTIFIER NUMBER STRING_LITERAL

// A call followed by ".LINE" is read as one reference: the callee may be a
// catalogue formula that shares its name with a function.
%precedence CALL_ALONE
%precedence '.'

%start program

%%

program
    : declaration_part statement_list   { FAIL_IF_NULL($$.list = self->ActProgram($2.list)); }
    ;

declaration_part
    : %empty
    | declaration_part declaration_section
    ;

declaration_section
    : section_keyword declaration_lines { self->ActSection($1.integer, $2.list); }
    ;

section_keyword
    : KW_PARAMS                         { $$.integer = 3; }
    | KW_INPUTS                         { $$.integer = 4; }
    | KW_VARS                           { $$.integer = 1; }
    ;

declaration_lines
    : declaration_line ';'                      { $$.list = self->ActDeclLine(nullptr, $1.list); }
    | declaration_lines declaration_line ';'    { $$.list = self->ActDeclLine($1.list, $2.list); }
    ;

declaration_line
    : type_name declarator              { $$.list = self->ActDeclFirst($1.ch, $2.param); }
    | declaration_line ',' declarator   { $$.list = self->ActDeclNext($1.list, $3.param); }
    ;

declarator
    : IDENTIFIER                            { FAIL_IF_NULL($$.param = self->ActDeclarator($1.str)); }
    | IDENTIFIER '(' default_list ')'       { FAIL_IF_NULL($$.param = self->ActDeclaratorValues($1.str, $3.numbers)); }
    | IDENTIFIER '(' STRING_LITERAL ')'     { FAIL_IF_NULL($$.param = self->ActDeclaratorText($1.str, $3.str)); }
    ;

default_list
    : default_value                     { $$.numbers = self->PushDouble(nullptr, $1.number); }
    | default_list ',' default_value    { $$.numbers = self->PushDouble($1.numbers, $3.number); }
    ;

default_value
    : NUMBER                            { $$.number = $1.number; }
    | '-' NUMBER                        { $$.number = -$2.number; }
    | KW_TRUE                           { $$.number = 1; }
    | KW_FALSE                          { $$.number = 0; }
    ;

type_name
    : TYPE_NUMERIC                      { $$.ch = kTypeNumber; }
    | TYPE_BOOL                         { $$.ch = kTypeNumber; }
    | TYPE_BOOLREF                      { $$.ch = kTypeNumber; }
    | TYPE_NUMERICREF                   { $$.ch = kTypeNumber; }
    | TYPE_NUMERICSERIES                { $$.ch = kTypeSeries; }
    | TYPE_BOOLSERIES                   { $$.ch = kTypeSeries; }
    | TYPE_STRING                       { $$.ch = kTypeText; }
    | TYPE_STRINGREF                    { $$.ch = kTypeText; }
    | TYPE_STRINGSERIES                 { $$.ch = kTypeTextSeries; }
    ;

statement_list
    : %empty                            { $$.list = self->PushHandle(nullptr, nullptr); }
    | statement_list statement          { $$.list = self->ActStatements($1.list, $2.list); }
    ;

statement
    : labelled_statement
    | expression_statement
    | return_statement
    ;

labelled_statement
    : IDENTIFIER LABEL_OP statement     { $$.list = self->ActLabelled($1.str, $3.list); }
    ;

expression_statement
    : ';'                               { $$.list = self->ActEmptyStatement(); }
    | expression ';'                    { $$.list = self->ActExprStatement($1.sym, nullptr); }
    | expression ',' attributes ';'     { $$.list = self->ActExprStatement($1.sym, $3.list); }
    ;

return_statement
    : KW_RETURN ';'                     { $$.list = self->ActReturn(nullptr); }
    | KW_RETURN expression ';'          { $$.list = self->ActReturn($2.sym); }
    ;

attributes
    : attribute                         { $$.list = self->PushHandle(nullptr, $1.ext); }
    | attributes attribute              { $$.list = self->PushHandle($1.list, $2.ext); }
    | attributes ',' attribute          { $$.list = self->PushHandle($1.list, $3.ext); }
    ;

attribute
    : line_style                        { $$.ext = self->ActLineStyle($1.integer); }
    | COLOR_NAME                        { $$.ext = self->ActAttribute(COLOR_NAME, $1.str); }
    | COLOR_HEX                         { $$.ext = self->ActAttribute(COLOR_HEX, $1.str); }
    | UNIT                              { $$.ext = self->ActAttribute(UNIT, $1.str); }
    | FUNIT                             { $$.ext = self->ActAttribute(FUNIT, $1.str); }
    | LINETHICK                         { $$.ext = self->ActAttribute(LINETHICK, $1.str); }
    | PLAYSOUND                         { $$.ext = self->ActAttribute(PLAYSOUND, $1.str); }
    | PRECISION                         { $$.ext = self->ActAttribute(PRECISION, $1.str); }
    | ALIGN                             { $$.ext = nullptr; }
    ;

line_style
    : LS_VOLSTICK                     { $$.integer = GetLineType($1.str); }
    | LS_COLORSTICK                   { $$.integer = GetLineType($1.str); }
    | LS_CIRCLEDOT                    { $$.integer = GetLineType($1.str); }
    | LS_STICK                        { $$.integer = GetLineType($1.str); }
    | LS_LINESTICK                    { $$.integer = GetLineType($1.str); }
    | LS_ZBCIRCLEDOT                  { $$.integer = GetLineType($1.str); }
    | LS_ZBCROSSDOT                   { $$.integer = GetLineType($1.str); }
    | LS_POINTDOT                     { $$.integer = GetLineType($1.str); }
    | LS_NODRAW                       { $$.integer = GetLineType($1.str); }
    ;

expression
    : assignment
    | expression ',' assignment         { $$.sym = self->ActComma($1.sym, $3.sym); }
    ;

assignment
    : conditional                       { $$.sym = self->ActPlain($1.sym); }
    | unary assign_operator assignment  { $$.sym = self->ActAssign($1.sym, $2.integer, $3.sym); }
    ;

assign_operator
    : ':'                               { $$.integer = 0; }
    | ASSIGN_OP                         { $$.integer = 1; }
    ;

conditional
    : logical_or
    | logical_or '?' expression LABEL_OP conditional
                                        { $$.sym = self->ActConditional($1.sym, $3.sym, $5.sym); }
    ;

logical_or
    : logical_and
    | logical_or OR_OP logical_and      { $$.sym = self->ActBinary(op::kOr, $1.sym, $3.sym); }
    ;

logical_and
    : equality
    | logical_and AND_OP equality       { $$.sym = self->ActBinary(op::kAnd, $1.sym, $3.sym); }
    ;

equality
    : relational
    | equality EQ_OP relational         { $$.sym = self->ActBinary(op::kEq, $1.sym, $3.sym); }
    | equality NE_OP relational         { $$.sym = self->ActBinary(op::kNe, $1.sym, $3.sym); }
    ;

relational
    : shift
    | relational '<' shift              { $$.sym = self->ActBinary(op::kLt, $1.sym, $3.sym); }
    | relational '>' shift              { $$.sym = self->ActBinary(op::kGt, $1.sym, $3.sym); }
    | relational LE_OP shift            { $$.sym = self->ActBinary(op::kLe, $1.sym, $3.sym); }
    | relational GE_OP shift            { $$.sym = self->ActBinary(op::kGe, $1.sym, $3.sym); }
    ;

shift
    : additive
    | shift LEFT_OP additive            { $$.sym = self->ActBinary(op::kShl, $1.sym, $3.sym); }
    | shift RIGHT_OP additive           { $$.sym = self->ActBinary(op::kShr, $1.sym, $3.sym); }
    ;

additive
    : multiplicative
    | additive '+' multiplicative       { $$.sym = self->ActBinary(op::kAdd, $1.sym, $3.sym); }
    | additive '-' multiplicative       { $$.sym = self->ActBinary(op::kSub, $1.sym, $3.sym); }
    ;

multiplicative
    : unary
    | multiplicative '*' unary          { $$.sym = self->ActBinary(op::kMul, $1.sym, $3.sym); }
    | multiplicative '/' unary          { $$.sym = self->ActBinary(op::kDiv, $1.sym, $3.sym); }
    | multiplicative '%' unary          { $$.sym = self->ActBinary(op::kMod, $1.sym, $3.sym); }
    ;

unary
    : postfix
    | INC_OP unary                      { $$.sym = self->ActPrefixStep(op::kInc, $2.sym); }
    | DEC_OP unary                      { $$.sym = self->ActPrefixStep(op::kDec, $2.sym); }
    | unary_operator unary              { FAIL_IF_NULL($$.sym = self->ActUnary($1.ch, $2.sym)); }
    ;

unary_operator
    : '+'                               { $$.ch = '+'; }
    | '-'                               { $$.ch = '-'; }
    | '!'                               { $$.ch = '!'; }
    ;

postfix
    : primary
    | postfix '[' expression ']'        { $$.sym = self->ActIndex($1.sym, $3.sym); }
    | postfix '(' ')' %prec CALL_ALONE  { $$.sym = self->ActCallEmpty($1.sym); }
    | postfix '(' ')' '.' IDENTIFIER    { FAIL_IF_NULL($$.sym = self->ActCallLine($1.sym, nullptr, $5.str)); }
    | postfix '(' arguments ')' %prec CALL_ALONE
                                        { FAIL_IF_NULL($$.sym = self->ActCall($1.sym, $3.list)); }
    | postfix '(' arguments ')' '.' IDENTIFIER
                                        { FAIL_IF_NULL($$.sym = self->ActCallLine($1.sym, $3.list, $6.str)); }
    | postfix '.' IDENTIFIER            { FAIL_IF_NULL($$.sym = self->ActOutputRef($1.sym, $3.str)); }
    | postfix '$' IDENTIFIER            { FAIL_IF_NULL($$.sym = self->ActStockRef($1.sym, $3.str)); }
    | postfix '#' IDENTIFIER            { $$.sym = self->ActPeriodRef($1.sym, $3.str); }
    | postfix '@' NUMBER                { $$.sym = self->ActNumberedOutput($1.sym, $3.number, $3.text); }
    | postfix INC_OP                    { $$.sym = self->ActPostfixStep(op::kInc, $1.sym); }
    | postfix DEC_OP                    { $$.sym = self->ActPostfixStep(op::kDec, $1.sym); }
    ;

arguments
    : assignment                        { $$.list = self->PushHandle(nullptr, $1.sym); }
    | arguments ',' assignment          { $$.list = self->PushHandle($1.list, $3.sym); }
    ;

primary
    : IDENTIFIER                        { $$.sym = self->ActIdentifier($1.str); }
    | constant                          { $$.sym = self->ActConstant($1.number, $1.text); }
    | STRING_LITERAL                    { FAIL_IF_NULL($$.sym = self->ActString($1.str)); }
    | '(' expression ')'                { $$ = $2; }
    ;

constant
    : NUMBER
    | KW_TRUE                           { $$.number = 1; $$.text = "1"; }
    | KW_FALSE                          { $$.number = 0; $$.text = "0"; }
    ;

%%
