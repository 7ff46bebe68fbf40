// Drawing functions compute nothing: they copy their arguments into the
// output slots the kernel hands them, typed by a copy string.

#include "formula/functions/entries.h"

#include <cstring>

namespace Tarvo {

// Copies argument i to output i as types[i] says: '2' a series of count doubles, '1' a text, '0' a
// single double. types must hold at least as many characters as the smaller of length and
// kMaxCallArgs.
void mul_handle_copy(void** args, void** outputs, const char* types, int length, int count)
{
    if (args == nullptr || outputs == nullptr || length <= 0)
        return;
    const int used = length < kMaxCallArgs ? length : kMaxCallArgs;
    for (int i = 0; i < used; ++i) {
        // A missing slot is passed over without shifting the ones after it.
        if (args[i] == nullptr || outputs[i] == nullptr)
            continue;
        switch (types[i]) {
        case '2':
            if (count > 0)
                std::memcpy(outputs[i], args[i], sizeof(double) * static_cast<size_t>(count));
            break;
        case '1': {
            char* out = static_cast<char*>(outputs[i]);
            // strncpy fills the rest of the 255 bytes with zeros, and the last byte is set by hand
            // because a longer text would arrive without its end. The output slot must therefore
            // hold 256 bytes.
            std::strncpy(out, static_cast<const char*>(args[i]), 255);
            out[255] = '\0';
            break;
        }
        case '0':
            std::memcpy(outputs[i], args[i], sizeof(double));
            break;
        default:
            break;
        }
    }
}

namespace {

long copyAs(ICalcEnviron* e, void** outputs, void** args, const char* types)
{
    // The copy string's own length sets how many arguments are copied.
    mul_handle_copy(args, outputs, types, static_cast<int>(std::strlen(types)), e->nDataNum);
    return 0;
}

// Leading series, then pairs of a series and a single number.
constexpr const char* kRegionCopy = "22202020202020202020202020202020";
constexpr const char* kPartLineCopy = "2202020202020202020202020202020";

}  // namespace

// Each row defines one function in the outputs/args frame. "221" copies two whole series and then
// a text; the order of characters must match the order of arguments.
#define TARVO_DRAW(name, types) \
    long name(ICalcEnviron* e, void** outputs, void** args) { return copyAs(e, outputs, args, types); }

TARVO_DRAW(f_StickLine, "22222")
TARVO_DRAW(f_StickLine3D, "22222")
TARVO_DRAW(f_StickLine3DEx, "222221")
TARVO_DRAW(f_DrawOX, "2222")
TARVO_DRAW(f_PolyLine, "22")
TARVO_DRAW(f_DrawLine, "22222")
TARVO_DRAW(f_DrawKline, "2222")
TARVO_DRAW(f_drawnumber, "2222")
TARVO_DRAW(f_drawnumber_fix, "20002")
TARVO_DRAW(f_drawtext, "221")
TARVO_DRAW(f_drawtext_fix, "20001")
TARVO_DRAW(f_WriteTextEx, "20001")
TARVO_DRAW(f_drawbmp, "221")
TARVO_DRAW(f_drawgbk, "20")
TARVO_DRAW(f_drawicon, "222")
TARVO_DRAW(f_drawtextabs, "001")
TARVO_DRAW(f_drawtextrel, "001")
TARVO_DRAW(f_fillrgn, kRegionCopy)
TARVO_DRAW(f_fillback, "22211")
TARVO_DRAW(f_fillallback, "211")
TARVO_DRAW(f_drawband, "2020")
TARVO_DRAW(f_partline, kPartLineCopy)
TARVO_DRAW(f_strip, "000")
TARVO_DRAW(f_DrawRectRel, "00000")
TARVO_DRAW(f_explain, "21")
TARVO_DRAW(f_explainEx, "21222")
TARVO_DRAW(f_explainIcon, "22")
TARVO_DRAW(f_tiptext, "221")
TARVO_DRAW(f_vertline, "20")
TARVO_DRAW(f_plotnumeric, "20")
TARVO_DRAW(f_drawgbklast, "20")

#undef TARVO_DRAW

}  // namespace Tarvo
