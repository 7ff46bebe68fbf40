#pragma once

// How a formula's whole-series run uses its series buffers, worked out once
// per loaded formula. In a program without jumps:
// - an instruction repeating an earlier one (the same element-wise operator
//   or the same series function over the same operands, constants compared
//   by value) is skipped, and its result shares the earlier result's series;
// - a temporary read once can be computed straight into the series of the
//   variable it is assigned to (the assignment then copies nothing), and a
//   pure element-wise operator may overwrite a dying temporary operand;
// - in a program that calls no other formula, element-wise operators
//   joined by intermediate temporaries read only by later element-wise
//   operators (2*S in both A+2*S and B-2*S) run as one chain, a pass over
//   blocks of bars where its first operator with a series result stands;
//   the intermediate temporaries get no series;
// - in a whole-series run of a program that calls no other formula (so runs
//   to its end), a series whose first use is an element-wise operator
//   writing every bar, or a call of a function whose plug-in promises to
//   write every bar (kCalcTraitWritesAll), needs no filling with invalid
//   values first.
// Fewer series mean fewer passes over memory in every recalculation. A
// program with jumps runs bar by bar and gets an empty plan (but for the
// calls' own keys, which every program gets).
//
// Symbols are named by their positions in the formula's symbol table, so
// one plan serves every kernel that loads the same code.

#include "formula/kernel/formular_c.h"

#include <array>
#include <cstdint>
#include <vector>

namespace calvex {

struct SharedBuffer {
    int symbol;  // uses the series of owner
    int owner;   // never itself a sharer
};

struct RunPlan {
    std::vector<SharedBuffer> shared;
    // Per symbol (none of them when empty).
    std::vector<uint8_t> noFill;           // 1: an owner written in full before any read
    std::vector<uint8_t> inChain;          // 1: an intermediate of a chain: no series
    bool fills(size_t symbol) const { return symbol >= noFill.size() || !noFill[symbol]; }
    // Whether the plan is of a program of f's size (one made from the same
    // code always is).
    bool fits(const FormularC& f) const;
    bool chained(size_t symbol) const { return symbol < inChain.size() && inChain[symbol]; }
    std::vector<uint8_t> skip;             // per instruction: 1 when it repeats an earlier one
                                           // or runs later in a chain
    std::vector<int> chainAt;              // per instruction: the chain running there, else -1
    std::vector<std::vector<int>> chains;  // instructions in order
    // Per chain and member: for each operand, the member whose block of an
    // intermediate it reads, else -1 (it reads the operand's symbol).
    std::vector<std::vector<std::array<int, 2>>> chainFeeds;
    // Per instruction: 1 for a call reading an argument that is written
    // after it or more than once. Another call of the same text may see
    // another value, so the call keeps its result under a key of its own.
    std::vector<uint8_t> ownCallKey;

    // A variable assigned more than once, or read before its assignment,
    // keeps a series per assignment (and one never written for what is read
    // before the first), so each reader finds the bars of the assignment it
    // follows, in a run over one bar as in a whole-series run. A version is
    // a series of the formula's version list: the variable's own series for
    // its last assignment, an extra series for the others.
    struct SeriesVersion {
        int symbol = -1;  // -1: none
        int series = -1;  // index into the version list
    };
    std::vector<SeriesVersion> versionAt;     // per instruction (empty without versions)
    std::vector<SeriesVersion> versionFirst;  // per versioned variable: what a run starts with
    std::vector<int> versionOwner;            // per version: its symbol for an own series, else -1
    // The formula may be computed for its changed or new last bar alone
    // (UpdateData): every function it calls promises kCalcTraitOneBar, it
    // reads no other stock or period, and every variable read before its
    // assignment or assigned again is a series given versions.
    bool oneBar = false;
};

RunPlan makeRunPlan(const FormularC& f);

}  // namespace calvex
