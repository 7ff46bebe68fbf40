/*
 * Feeds formula text to the scanner and checks the token codes, texts, numbers and positions it
 * hands out. The helper scanAll() sets a text and pulls tokens until the code is zero or less,
 * copying each value so that whole runs can be compared. End of text and failure both stop it, so
 * tests that must tell them apart call yylex() or ask the scanner itself. Passing in a scanner
 * keeps its state for later questions or for a second text.
 */
#include "formula/compiler/dorvgo_lex.h"

#include "dorvgo_grammar.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace {

struct Token {
    int code;
    std::string text;  // value text, or the number's literal text
    double number = 0;
};

std::vector<Token> scanAll(const std::string& source, CDorvGoLex* lex = nullptr)
{
    CDorvGoLex own;
    CDorvGoLex& l = lex ? *lex : own;
    l.SetPaserStr(source.data(), source.size());
    std::vector<Token> tokens;
    for (;;) {
        yy_CDorvGoParser_stype v{};
        DorvGoType loc;
        int code = l.yylex(&v, &loc);
        if (code <= 0)
            break;
        // A number brings its literal in text and its value in number; other tokens bring their
        // text in str. Copying into strings keeps earlier tokens independent of later calls.
        if (code == NUMBER)
            tokens.push_back({code, v.text, v.number});
        else
            tokens.push_back({code, v.str});
    }
    return tokens;
}

std::vector<int> codesOf(const std::vector<Token>& tokens)
{
    std::vector<int> codes;
    for (const Token& t : tokens)
        codes.push_back(t.code);
    return codes;
}

}  // namespace

TEST(DorvGoLex, ScansAnOutputLineWithAColour)
{
    auto t = scanAll("MA5:MA(CLOSE,5),COLORRED;");
    std::vector<int> expected = {IDENTIFIER, ':', IDENTIFIER, '(', IDENTIFIER, ',', NUMBER, ')', ',', COLOR_NAME, ';'};
    ASSERT_EQ(codesOf(t), expected);
    EXPECT_EQ(t[0].text, "ma5");
    EXPECT_EQ(t[2].text, "ma");
    EXPECT_EQ(t[4].text, "close");
    EXPECT_EQ(t[6].number, 5);
    EXPECT_EQ(t[9].text, "colorred");
}

TEST(DorvGoLex, ReadsNumbersAndKeepsTheirText)
{
    // A leading zero does not mean octal, so 077 is 77. Suffixes stay in the text without changing
    // the value. Literals beyond 64 bits become doubles: 0x1 followed by sixteen zeros is 2 to the
    // 64th. An exponent too large gives HUGE_VAL and one too small gives 0.
    struct Case {
        const char* source;
        double value;
        const char* text;
    } cases[] = {
        {"0x1F", 31, "0x1f"},     {"0X1fUL", 31, "0x1ful"}, {"077", 77, "077"},
        {"1e3", 1000, "1e3"},     {".5", 0.5, ".5"},        {"5.", 5, "5."},
        {"000001", 1, "000001"},  {"1.5e2f", 150, "1.5e2f"}, {"12l", 12, "12l"},
        {"99999999999999999999", 1e20, "99999999999999999999"},
        {"0x10000000000000000", 18446744073709551616.0, "0x10000000000000000"},
        {"1e999", HUGE_VAL, "1e999"},  {"1e-999", 0, "1e-999"},
        {"1000000000000000000000000000000", 1e30, "1000000000000000000000000000000"},
    };
    for (const Case& c : cases) {
        auto t = scanAll(c.source);
        ASSERT_EQ(t.size(), 1u) << c.source;
        EXPECT_EQ(t[0].code, NUMBER) << c.source;
        EXPECT_EQ(t[0].number, c.value) << c.source;
        EXPECT_EQ(t[0].text, c.text) << c.source;
    }
}

TEST(DorvGoLex, SplitsNumbersFromWhatFollows)
{
    // A number takes at most one point, so 1..2 is "1." and ".2", and 3.x is "3." and x. After a
    // name the point is a token of its own.
    auto t = scanAll("5a 3.x 1..2 a.b");
    std::vector<int> expected = {NUMBER, IDENTIFIER, NUMBER, IDENTIFIER, NUMBER, NUMBER, IDENTIFIER, '.', IDENTIFIER};
    ASSERT_EQ(codesOf(t), expected);
    EXPECT_EQ(t[2].number, 3);
    EXPECT_EQ(t[4].text, "1.");
    EXPECT_EQ(t[5].text, ".2");
}

TEST(DorvGoLex, FoldsCaseOutsideQuotesOnly)
{
    auto t = scanAll("X := 'Abc';");
    ASSERT_EQ(codesOf(t), (std::vector<int>{IDENTIFIER, ASSIGN_OP, STRING_LITERAL, ';'}));
    EXPECT_EQ(t[0].text, "x");
    EXPECT_EQ(t[2].text, "Abc");

    // An apostrophe inside double quotes flips the one quote state: folding
    // resumes inside the literal and stays off after it.
    t = scanAll("A:=\"It's OK\" COLORRED;");
    // COLORRED reaches the keyword rules unfolded and so comes out as a plain IDENTIFIER instead
    // of COLOR_NAME.
    ASSERT_EQ(codesOf(t), (std::vector<int>{IDENTIFIER, ASSIGN_OP, STRING_LITERAL, IDENTIFIER, ';'}));
    EXPECT_EQ(t[2].text, "It's ok");
    EXPECT_EQ(t[3].text, "COLORRED");
}

TEST(DorvGoLex, StringLiteralEdges)
{
    auto t = scanAll("\"\"");
    ASSERT_EQ(codesOf(t), (std::vector<int>{STRING_LITERAL}));
    EXPECT_EQ(t[0].text, "");
    // Two single quotes are two skipped bytes, not an empty text.
    EXPECT_TRUE(scanAll("''").empty());
    // The escaped quote does not end the literal, and the backslash stays in the text.
    t = scanAll("'a\\'b'");
    ASSERT_EQ(codesOf(t), (std::vector<int>{STRING_LITERAL}));
    EXPECT_EQ(t[0].text, "a\\'b");
    t = scanAll("'Two\nLines'");
    ASSERT_EQ(codesOf(t), (std::vector<int>{STRING_LITERAL}));
    EXPECT_EQ(t[0].text, "Two\nLines");

    // An unterminated quote vanishes and leaves folding off behind it.
    t = scanAll("x:='ABC");
    ASSERT_EQ(codesOf(t), (std::vector<int>{IDENTIFIER, ASSIGN_OP, IDENTIFIER}));
    EXPECT_EQ(t[2].text, "ABC");
}

TEST(DorvGoLex, SkipsComments)
{
    auto t = scanAll("{note} x:=1;");
    ASSERT_EQ(codesOf(t), (std::vector<int>{IDENTIFIER, ASSIGN_OP, NUMBER, ';'}));
    // Within one line a comment runs to the last closing brace, so everything from {a} to {b} is a
    // single comment.
    EXPECT_TRUE(scanAll("{a} x:=1; {b}").empty());
    t = scanAll("{ open\nx:=1;\n} y; // tail\nz;");
    ASSERT_EQ(codesOf(t), (std::vector<int>{IDENTIFIER, ';', IDENTIFIER, ';'}));
    EXPECT_EQ(t[0].text, "y");
    EXPECT_EQ(t[2].text, "z");
    // End of input inside a block comment ends the stream normally.
    EXPECT_TRUE(scanAll("{ never closed\nx:=1;").empty());
}

TEST(DorvGoLex, OperatorSpellingsGiveTheSameTokens)
{
    EXPECT_EQ(codesOf(scanAll("a = b")), codesOf(scanAll("a == b")));
    EXPECT_EQ(codesOf(scanAll("a <> b")), codesOf(scanAll("a != b")));
    EXPECT_EQ(codesOf(scanAll("a and b or not c")), codesOf(scanAll("a && b || ! c")));
    // These single characters are dropped without a token. The parser then sees two names side by
    // side, which is why its tests expect a parse error for a & b.
    EXPECT_EQ(codesOf(scanAll("a & b | c ^ d ~ `\\} e")),
              (std::vector<int>{IDENTIFIER, IDENTIFIER, IDENTIFIER, IDENTIFIER, IDENTIFIER}));
    EXPECT_EQ(codesOf(scanAll(":: := : ... << >> ++ --")),
              (std::vector<int>{LABEL_OP, ASSIGN_OP, ':', ELLIPSIS, LEFT_OP, RIGHT_OP, INC_OP, DEC_OP}));
}

TEST(DorvGoLex, KeywordAndAttributeWords)
{
    // A word must match a keyword pattern in full, so stick1 and colorred1 are names. After color,
    // hex digits alone give COLOR_HEX, as in colorbeef, while the r in colorred makes it a colour
    // name. LINETHICK needs a digit after it and UNIT a letter. There is no keyword if.
    struct Case {
        const char* word;
        int code;
    } cases[] = {
        {"colorff", COLOR_HEX},        {"colorbeef", COLOR_HEX},   {"color00cc00", COLOR_HEX},
        {"colorred", COLOR_NAME},      {"colorgreen", COLOR_NAME}, {"colorstick", LS_COLORSTICK},
        {"colorred1", IDENTIFIER},     {"stick", LS_STICK},        {"stick1", IDENTIFIER},
        {"nullline", LS_NODRAW},       {"NODRAW", LS_NODRAW},      {"linethick2", LINETHICK},
        {"linethick", IDENTIFIER},     {"precision3", PRECISION},  {"align1", ALIGN},
        {"playsound9", PLAYSOUND},     {"unitabc", UNIT},          {"unit1", IDENTIFIER},
        {"funitx", FUNIT},             {"int", TYPE_NUMERIC},      {"numeric", TYPE_NUMERIC},
        {"stringseries", TYPE_STRINGSERIES}, {"params", KW_PARAMS}, {"Return", KW_RETURN},
        {"if", IDENTIFIER},            {"TRUE", KW_TRUE},
    };
    for (const Case& c : cases) {
        auto t = scanAll(c.word);
        ASSERT_EQ(t.size(), 1u) << c.word;
        EXPECT_EQ(t[0].code, c.code) << c.word;
    }
}

// The literals are cut before a1 and cd because a hex escape takes in all hex digits that follow
// it; "\xdfa1" would be one oversized character.
TEST(DorvGoLex, ChineseNamesInGbk)
{
    // Two GBK characters, alone and mixed with letters and digits.
    auto t = scanAll("\xbe\xf9\xcf\xdf:=\xbe\xf9\xcf\xdf" "a1;");
    ASSERT_EQ(codesOf(t), (std::vector<int>{IDENTIFIER, ASSIGN_OP, IDENTIFIER, ';'}));
    EXPECT_EQ(t[0].text, "\xbe\xf9\xcf\xdf");
    EXPECT_EQ(t[2].text, "\xbe\xf9\xcf\xdf" "a1");
    // Byte 255 splits a name; a lead byte without a trail byte vanishes.
    t = scanAll("ab\xff" "cd x\xbe");
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].text, "ab");
    EXPECT_EQ(t[1].text, "cd");
    EXPECT_EQ(t[2].text, "x");
}

TEST(DorvGoLex, CountsLinesAtLineFeedsAndCarriageReturns)
{
    // Both counts start at zero, and the column counts the bytes since the last line break. In
    // "a\r\n\r\nb" each CR adds a line, then the last LF and b make column 2.
    struct Case {
        const char* source;
        int line;
        int column;
    } cases[] = {
        {"a\nbc", 1, 2},      // bare line feed
        {"a\r\nbc", 1, 3},    // CR LF counts once; its LF is a column
        {"a\rbc", 1, 2},
        {"a\n\nb\n", 3, 0},
        {"a\r\n\r\nb", 2, 2},
        {"abc", 0, 3},
    };
    for (const Case& c : cases) {
        CDorvGoLex lex;
        scanAll(c.source, &lex);
        EXPECT_EQ(lex.Line(), c.line) << c.source;
        EXPECT_EQ(lex.Column(), c.column) << c.source;
    }
}

TEST(DorvGoLex, EmptySourceEndsAtOnce)
{
    CDorvGoLex lex;
    lex.SetPaserStr("");
    yy_CDorvGoParser_stype v{};
    DorvGoType loc;
    EXPECT_EQ(lex.yylex(&v, &loc), 0);
    // Asking again after the end must keep giving the end.
    EXPECT_EQ(lex.yylex(&v, &loc), 0);
}

TEST(DorvGoLex, TokenLongerThanTheBufferFailsWithoutEndingTheProcess)
{
    // With its two quotes the token is kBufferSize - 1 bytes long and must still scan.
    std::string fits = "'" + std::string(CDorvGoLex::kBufferSize - 3, 'a') + "'";
    auto t = scanAll(fits);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text.size(), size_t(CDorvGoLex::kBufferSize - 3));

    // The second text is a comment: it would give no token, yet it has to fit the buffer as well.
    for (std::string source : {"x:='" + std::string(20000, 'a') + "';", "// " + std::string(20000, 'c')}) {
        CDorvGoLex lex;
        lex.SetPaserStr(source.c_str());
        yy_CDorvGoParser_stype v{};
        DorvGoType loc;
        int code = 0;
        while ((code = lex.yylex(&v, &loc)) > 0) {
        }
        EXPECT_EQ(code, CDorvGoLex::kFailed);
        EXPECT_TRUE(lex.Failed());
        EXPECT_EQ(lex.FailureText(), "fatal error - scanner input buffer overflow");
        // The failure sticks until a new text is set.
        EXPECT_EQ(lex.yylex(&v, &loc), CDorvGoLex::kFailed);
    }
}

TEST(DorvGoLex, BatchedDeliveryKeepsEveryTokenBoundaryCount)
{
    std::string longText(300, 'q');
    std::string source = "x:='" + longText + "';\r\ny:=\"" + longText + "\"\n// " + longText + "\n{" + longText +
                         "\n}" + longText + "z:=1;\n{" + longText + "} w;\n'" + longText + "\\'a'+" +
                         longText + "9 'open" + longText + "\n";
    // Notes code, line, column and text after each token, once with the text delivered byte by
    // byte and once in batches. Equal traces show that batch edges move neither a token boundary
    // nor a position. The 300-byte runs put long names, quotes and comments in the way of those
    // edges.
    auto trace = [&source](bool single) {
        CDorvGoLex lex;
        lex.SetSingleByteDelivery(single);
        lex.SetPaserStr(source.c_str());
        std::vector<std::string> out;
        yy_CDorvGoParser_stype v{};
        DorvGoType loc;
        for (int code; (code = lex.yylex(&v, &loc)) > 0;)
            out.push_back(std::to_string(code) + "@" + std::to_string(lex.Line()) + ":" +
                          std::to_string(lex.Column()) + ":" + lex.GetText());
        return out;
    };
    auto batched = trace(false);
    // Keeps two traces that both stopped early from counting as agreement.
    EXPECT_GT(batched.size(), 10u);
    EXPECT_EQ(batched, trace(true));
}

TEST(DorvGoLex, ANewTextStartsAfresh)
{
    CDorvGoLex lex;
    auto first = scanAll("alpha beta", &lex);
    ASSERT_EQ(first.size(), 2u);
    // The pointer must still read "beta" after the next text is scanned, so setting a text may not
    // free or overwrite the bytes of the last token.
    const char* kept = lex.GetText();
    auto second = scanAll("gamma;", &lex);
    ASSERT_EQ(codesOf(second), (std::vector<int>{IDENTIFIER, ';'}));
    EXPECT_EQ(second[0].text, "gamma");
    EXPECT_STREQ(kept, "beta");

    // After a failure, the next text scans normally.
    scanAll("'" + std::string(20000, 'a') + "'", &lex);
    EXPECT_TRUE(lex.Failed());
    EXPECT_EQ(codesOf(scanAll("x;", &lex)), (std::vector<int>{IDENTIFIER, ';'}));
    EXPECT_FALSE(lex.Failed());
}
