#include "formula/kernel/func_registry.h"

#include <array>
#include <utility>

namespace {

using Caller = long (*)(CalcFunction fn, ICalcEnviron* env, void* result, void** args);

template <size_t I>
using Pointer = void*;

// Functions declare their arguments as the pointers they are (double*,
// char*): the same calling frame, which clang's function-type check would
// still report.
#if defined(__clang__)
#define CALL_ANY_POINTERS __attribute__((no_sanitize("function")))
#else
#define CALL_ANY_POINTERS
#endif

// fn(env, result, args[0], ..., args[N-1]), every argument one pointer.
template <size_t... I>
CALL_ANY_POINTERS long callWith(CalcFunction fn, ICalcEnviron* env, void* result, void** args) {
    using Target = long (*)(ICalcEnviron*, void*, Pointer<I>...);
    return reinterpret_cast<Target>(fn)(env, result, args[I]...);
}

template <size_t... I>
constexpr Caller callerFor(std::index_sequence<I...>) {
    return &callWith<I...>;
}

template <size_t... N>
constexpr std::array<Caller, sizeof...(N)> makeCallers(std::index_sequence<N...>) {
    return {callerFor(std::make_index_sequence<N>())...};
}

constexpr auto kCallers = makeCallers(std::make_index_sequence<kMaxCallArgs + 1>());

}  // namespace

long CallFunction(ICalcEnviron* env, CalcFunction fn, unsigned n, void* result, void** args) {
    const unsigned count = n > unsigned(kMaxCallArgs - 1) ? unsigned(kMaxCallArgs) : n;
    return kCallers[count](fn, env, result, args);
}

CALL_ANY_POINTERS long CallFunctionMulti(ICalcEnviron* env, CalcFunction fn, unsigned, void* result, void** args) {
    using Target = long (*)(ICalcEnviron*, void*, void**);
    return reinterpret_cast<Target>(fn)(env, result, args);
}
