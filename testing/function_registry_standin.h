#pragma once
// A small function registry for tests of the formula compiler, until the
// kernel's plug-in loading fills the real one.

#include "formula/compiler/function_registry.h"

#include <string>
#include <vector>

namespace orvex::testing {

struct FunctionSpec {
    std::string code;
    std::string signature;  // result type, then one type per parameter
    std::string outTypes;
    char kind = 0;
    unsigned char draw = 0;
    unsigned char minArgs = 0;
    unsigned char maxArgs = 0;
};

// Holds, in this order: iff(3), ma(2), ref(2), close, open, high, low, vol
// and their one-letter forms c, o, h, l, v, a multi-output "bands" (outputs
// "222"), a multi-output "badmulti" without output types, a drawing function
// "drawtext"(3), a drawing function "drawnull" without parameters, "strlen"
// taking a text, and "maxof" taking 2 to 5 arguments.
class FunctionRegistryStandIn : public IFunctionRegistry {
public:
    FunctionRegistryStandIn();
    size_t count() const override { return m_specs.size(); }
    FuncRecordView at(size_t i) const override;

    void add(const FunctionSpec& spec) { m_specs.push_back(spec); }
    // Registry index of a code, -1 when absent.
    int indexOf(const std::string& code) const;

private:
    std::vector<FunctionSpec> m_specs;
};

}  // namespace orvex::testing
