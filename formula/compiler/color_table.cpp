/*
 * Maps color names to red, green and blue components from 0 to 255, as constant data with no code
 * of its own. A reader walks the rows from the start until it meets the row whose name is null, so
 * no separate count has to be kept in step when colors are added.
 */
#include "formula/compiler/draw_values.h"

// Names are lower case, as is the text the lexer delivers outside quotes. The values are the
// engine's own and not always those of the CSS color of the same name: gold is 205, 127, 50 here,
// and 255, 215, 0 in CSS. New rows go before the null row.
const NamedColor g_namedColors[] = {
    {"red", 255, 0, 0}, {"green", 0, 255, 0}, {"blue", 0, 0, 255}, {"liblue", 0, 192, 192},
    {"yellow", 255, 255, 0}, {"white", 255, 255, 255}, {"black", 0, 0, 0}, {"magenta", 255, 0, 255},
    {"cyan", 0, 255, 255}, {"aquamarine", 112, 219, 147}, {"bronze", 140, 120, 83}, {"copper", 184, 115, 51},
    {"feldspar", 209, 146, 117}, {"gold", 205, 127, 50}, {"gray", 192, 192, 192}, {"khaki", 159, 159, 159},
    {"maroon", 142, 35, 107}, {"orange", 255, 127, 0}, {"orchid", 219, 112, 219}, {"pink", 188, 143, 143},
    {"plum", 234, 173, 234}, {"quartz", 217, 217, 243}, {"salmon", 111, 66, 66}, {"scarlet", 140, 23, 23},
    {"silver", 230, 232, 250}, {"thistle", 216, 191, 216}, {"turquoise", 173, 234, 234}, {"violet", 79, 47, 79},
    {"wheat", 216, 216, 191}, {"antiquewhite", 250, 235, 215}, {"azure", 240, 255, 255}, {"beige", 245, 245, 220},
    {"bisque", 255, 228, 196}, {"blanchedalmond", 255, 235, 205}, {"blueviolet", 138, 43, 226}, {"brown", 165, 42, 42},
    {"burlywood", 222, 184, 135}, {"cadetblue", 95, 158, 160}, {"chartreuse", 127, 240, 0}, {"chocolate", 210, 105, 30},
    {"coral", 255, 127, 80}, {"cornflowerblue", 100, 149, 237}, {"cornsilk", 255, 248, 220}, {"crimson", 220, 20, 60},
    {"darkblue", 0, 0, 139}, {"darkcyan", 0, 139, 139}, {"darkgoldenrod", 184, 134, 11}, {"darkgray", 169, 169, 169},
    {"darkgreen", 0, 100, 0}, {"darkkhaki", 189, 183, 107}, {"darkmagenta", 139, 0, 139}, {"darkolivegreen", 85, 107, 47},
    {"darkorange", 255, 140, 0}, {"darkorchid", 153, 50, 204}, {"darkred", 139, 0, 0}, {"darksalmon", 233, 150, 122},
    {"darkseagreen", 143, 188, 143}, {"darkslateblue", 72, 61, 139}, {"darkslategray", 47, 79, 79}, {"darkviolet", 148, 0, 211},
    {"deeppink", 255, 20, 147}, {"deepskyblue", 0, 191, 255}, {"dimgray", 105, 105, 105}, {"dodgerblue", 30, 144, 255},
    {"firebrick", 178, 34, 34}, {"lired", 255, 188, 188}, {"limagenta", 255, 0, 128}, {"licyan", 0, 128, 128},
    {nullptr, 0, 0, 0},
};
