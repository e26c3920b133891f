// LDTYPE: the name of a load-type code as the echo and the result headings
// print it (the twelve named types, any other code "Special, Sp").  Writes
// nothing but its argument.
#include "prep/loads.h"

namespace kesta {

namespace {
constexpr const char* NAMES[] = {
    "Dead, DL",   "Live, LL",   "Seismic, EQ",   "Impact, IM", "Wind, WN",  "Water, WT",
    "Ice, IC",    "Soils, Hsl", "Roof Live, Lr", "Rain, Rn",   "Snow, Sn",  "Temperature, Tm"};
}  // namespace

void LDTYPE(int code, Text<32>& name) {
    if (code >= 0 && code <= 11) name.set(NAMES[code]);
    else name.set("Special, Sp");
}

}  // namespace kesta
