// STRCAT reads a text slot only up to its end, whatever the slot holds.

#include "formula/functions/entries.h"
#include "testing/fake_function_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Text slots exactly kTextSize bytes, without a zero byte where a text
// fills them: nothing is read past a slot, and the result is cut to fit.
TEST(TextSlots, StrCatReadsEachTextOnlyUpToItsSlotsEnd)
{
    auto slot = [](const std::string& text, bool filled) {
        std::vector<char> s(Tarvo::kTextSize, filled ? text[0] : '\0');
        if (!filled)
            std::memcpy(s.data(), text.data(), text.size());
        return s;
    };
    struct Case {
        const char* what;
        std::vector<char> a, b;
        std::string result;
    } cases[] = {
        {"two short texts", slot("ab", false), slot("cd", false), "abcd"},
        {"a full first slot", slot("a", true), slot("cd", false), std::string(255, 'a')},
        {"a full second slot", slot("x", false), slot("b", true), "x" + std::string(254, 'b')},
        {"both slots full", slot("a", true), slot("b", true), std::string(255, 'a')},
    };
    orvex::testing::FakeCalcEnv f(1);
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char> r(Tarvo::kTextSize, 'r');
        Tarvo::f_StrCat(&f.env, r.data(), c.a.data(), c.b.data());
        EXPECT_EQ(std::string(r.data()), c.result);
    }
    std::vector<char> r(Tarvo::kTextSize, 'r');
    const std::vector<char> z = slot("z", false);
    Tarvo::f_StrCat(&f.env, r.data(), nullptr, z.data());
    EXPECT_STREQ(r.data(), "z");
}
