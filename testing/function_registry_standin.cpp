/*
 * Keeps a fixed table of function descriptions in memory and hands them out by index as the
 * records the formula compiler reads. The constructor fills the table, and its order fixes the
 * registry indexes that at and indexOf share. Later additions go to the end, so existing indexes
 * stay valid.
 */
#include "testing/function_registry_standin.h"

namespace orvex::testing {

namespace {

FunctionSpec fn(const char* code, const char* signature, const char* outTypes = "", unsigned char draw = 0,
                unsigned char minArgs = 0, unsigned char maxArgs = 0)
{
    FunctionSpec s;
    s.code = code;
    s.signature = signature;
    s.outTypes = outTypes;
    s.draw = draw;
    s.minArgs = minArgs;
    s.maxArgs = maxArgs;
    return s;
}

}  // namespace

FunctionRegistryStandIn::FunctionRegistryStandIn()
{
    m_specs = {
        fn("IFF", "2222"), fn("MA", "220"), fn("REF", "220"),
        fn("CLOSE", "2"), fn("OPEN", "2"), fn("HIGH", "2"), fn("LOW", "2"), fn("VOL", "2"),
        fn("C", "2"), fn("O", "2"), fn("H", "2"), fn("L", "2"), fn("V", "2"),
        fn("BANDS(X,N)", "E20", "222"), fn("BADMULTI", "E2"),
        fn("DRAWTEXT", "E221", "2", 1), fn("DRAWNULL", "E", "2", 1),
        fn("STRLEN", "01"), fn("MAXOF", "022", "", 0, 2, 5),
    };
}

FuncRecordView FunctionRegistryStandIn::at(size_t i) const
{
    // An index past the end throws std::out_of_range.
    const FunctionSpec& s = m_specs.at(i);
    FuncRecordView v;
    v.code = s.code.c_str();
    v.signature = s.signature.c_str();
    v.outTypes = s.outTypes.c_str();
    v.kind = s.kind;
    v.draw = s.draw;
    v.minArgs = s.minArgs;
    v.maxArgs = s.maxArgs;
    return v;
}

int FunctionRegistryStandIn::indexOf(const std::string& code) const
{
    // The match is exact, so "BANDS(X,N)" is found only with its parentheses; of duplicates the
    // first wins.
    for (size_t i = 0; i < m_specs.size(); ++i)
        if (m_specs[i].code == code)
            return int(i);
    return -1;
}

}  // namespace orvex::testing
