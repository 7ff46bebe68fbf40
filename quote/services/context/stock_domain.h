#pragma once
// Stock domains: the stocks of a built-in domain, a block or a user block,
// selected from the quote communicator's code list and the configuration's
// blocks; the covered-stock count of a market-wide index; the kind label of a
// security. Each function reads the process's context (COrvexGlobal::
// Instance); the overload with a context first reads that one. They keep no
// state; any thread.

#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>
#include <quote/services/stock_type.h>

#include <QString>
#include <QVector>

namespace Orvex {

class COrvexGlobal;

// The translated kind label ("[A股]"), or "[" + the configured market name + "]".
ORVEX_EXPORT QString GetStockTypeString(short setcode, const char* code);
ORVEX_EXPORT QString GetStockTypeString(const COrvexGlobal& context, short setcode,
                                        const char* code);

// Fills `out` with the stocks of a domain id (kind masks, markets, block
// records, block members, user blocks). A domain without a selection leaves
// `out` as it was.
ORVEX_EXPORT void FilterCode(int domain, QVector<tagCodeWithMultiNames>& out);
ORVEX_EXPORT void FilterCode(const COrvexGlobal& context, int domain,
                             QVector<tagCodeWithMultiNames>& out);

// `out` becomes the members of area (industry, concept) block i, or empty
// when there is no block i; returns the size of `out`.
ORVEX_EXPORT int FiltDYCode(int i, QVector<tagCodeWithMultiNames>& out);
ORVEX_EXPORT int FiltDYCode(const COrvexGlobal& context, int i,
                            QVector<tagCodeWithMultiNames>& out);
ORVEX_EXPORT int FiltHYCode(int i, QVector<tagCodeWithMultiNames>& out);
ORVEX_EXPORT int FiltHYCode(const COrvexGlobal& context, int i,
                            QVector<tagCodeWithMultiNames>& out);
ORVEX_EXPORT int FiltConceptCode(int i, QVector<tagCodeWithMultiNames>& out);
ORVEX_EXPORT int FiltConceptCode(const COrvexGlobal& context, int i,
                                 QVector<tagCodeWithMultiNames>& out);

// The stocks of one selector: kind 0 as FilterCode, kinds 1-3 a block's
// members, others the members of the user block at that position (empty for
// an index outside its list).
ORVEX_EXPORT void GetDomainGP(const GpDomain_Struct& domain, QVector<tagCodeWithMultiNames>& out);
ORVEX_EXPORT void GetDomainGP(const COrvexGlobal& context, const GpDomain_Struct& domain,
                              QVector<tagCodeWithMultiNames>& out);
// Clears `out`, then appends the stocks of each of the n selectors in order
// (duplicates stay).
ORVEX_EXPORT void FiltMulGpDomain(const GpDomain_Struct* domains, int n,
                                  QVector<tagCodeWithMultiNames>& out);
ORVEX_EXPORT void FiltMulGpDomain(const COrvexGlobal& context, const GpDomain_Struct* domains,
                                  int n, QVector<tagCodeWithMultiNames>& out);

// The number of non-index securities of its market that a market-wide index
// covers; 0 for any other code.
ORVEX_EXPORT int GetZsGPNum(const tagCode& index);
ORVEX_EXPORT int GetZsGPNum(const COrvexGlobal& context, const tagCode& index);

}  // namespace Orvex
