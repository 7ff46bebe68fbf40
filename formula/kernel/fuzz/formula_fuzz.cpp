// Fuzzes formula texts as users type or import them: the first byte picks
// how the text arrives (bit 0: typed as UTF-8 and converted to GBK, as the
// editor hands it over, else GBK bytes as stored; bit 1: compiled as a
// catalogue formula from its protected form, else as a script), the rest is
// the text. What compiles is calculated over day bars, updated and extended
// by one bar. Seeded with every shipped system formula, and with a call of
// every registered function whose numbers are small, past any series
// (4*10^12) and negative.

#include "formula/compiler/text_protection.h"
#include "formula/kernel/engine_c_api.h"
#include "formula/kernel/fuzz/formula_world.h"
#include "quote/comm/fuzz/fuzz_seeds.h"

#include <QTextCodec>

#include <cstdint>
#include <string>

using orvex::fuzzing::FormulaWorld;

namespace {

QTextCodec* gbk() { return QTextCodec::codecForName("GBK"); }

QList<QByteArray> seeds()
{
    QList<QByteArray> all;
    for (const SelfIndex* rec : FormulaWorld::start().systemFormulas()) {
        const QByteArray text = QByteArray::fromStdString(fromMemoryForm(rec->source ? rec->source : ""));
        if (text.isEmpty())
            continue;
        all << QByteArray(1, '\0') + text << QByteArray(1, '\3') + gbk()->toUnicode(text).toUtf8()
            << QByteArray(1, '\2') + text;
    }
    int n = 0;
    const FuncInfo* rows = GetFuncInfo(&n);
    for (int i = 0; i < n; ++i) {
        const QByteArray name = QByteArray(rows[i].pszName).split('(').first();
        const QByteArray kinds = QByteArray(rows[i].szParam).mid(1);
        if (name.isEmpty() || rows[i].szParam[0] == 'E')
            continue;
        for (const char* number : {"5", "4000000000000", "-1"}) {
            QByteArray call = "X:" + name + "(";
            for (int a = 0; a < kinds.size(); ++a) {
                call += a ? "," : "";
                call += kinds[a] == '1' ? "\"A\"" : a == 0 && kinds[a] == '2' ? "CLOSE" : number;
            }
            all << QByteArray(1, '\0') + call + ");";
        }
    }
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    orvex::fuzzing::silenceMessages();
    FormulaWorld::start();
    orvex::fuzzing::writeSeeds(*argc, *argv, seeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    QByteArray text(reinterpret_cast<const char*>(data + 1), int(size - 1));
    if (mode & 1)
        text = gbk()->fromUnicode(QString::fromUtf8(text));
    const std::string source = text.toStdString();  // a C text: up to the first zero byte
    ICalcKernel* k = NewCalcKernel();
    const bool loaded = (mode & 2) ? k->ComplileFormular(0, "FUZZ", toMemoryForm(source).c_str())
                                   : k->SetFormularScript(source.c_str());
    if (loaded)
        FormulaWorld::start().run(k);
    DelCalcKernel(k);
    return 0;
}
