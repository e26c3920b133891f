// Clay default tables: E50SOFT (and E50SOFTB), E50STIFF, KSTCLAY.  They read
// nothing but their arguments and write only their output argument.
#include "curves/claydef.h"

namespace kesta {

namespace {

// Reference strengths (500 and 1000 lb/ft^2) in internal units: lb/in^2 in
// English runs, kN/m^2 in SI runs; 0 for any other unit system.
double soft_cref(int units) {
    if (units == 1) return double(3.472222328186035f);
    if (units == 2) return double(23.94013023376465f);
    return 0.0;
}

double stiff_cref(int units) {
    if (units == 1) return double(6.94444465637207f);
    if (units == 2) return double(47.8802604675293f);
    return 0.0;
}

// Strength class 1..5 of soft clay; boundaries belong to the upper class.
int soft_class(double c, double cref) {
    if (c < cref) return 1;
    if (c < 2.0 * cref) return 2;
    if (c < 4.0 * cref) return 3;
    if (c < 8.0 * cref) return 4;
    return 5;
}

// Strength class 1..4 of stiff clay.
int stiff_class(double c, double cref) {
    if (c < cref) return 1;
    if (c < 2.0 * cref) return 2;
    if (c < 4.0 * cref) return 3;
    return 4;
}

}  // namespace

void E50SOFT(double c, double& e50, int units) {
    constexpr double table[5] = {double(0.02f), double(0.01f), double(0.005f), double(0.005f),
                                 double(0.004f)};
    if (units == 1 || units == 2) {
        e50 = table[soft_class(c, soft_cref(units)) - 1];
    } else {
        e50 = double(0.001f);
    }
}

void E50SOFTB(double c, double& e50, int units) { E50SOFT(c, e50, units); }

void E50STIFF(double c, double& e50, int units) {
    constexpr double table[4] = {double(0.011f), double(0.007f), double(0.005f), double(0.004f)};
    if (units == 1 || units == 2) e50 = table[stiff_class(c, stiff_cref(units)) - 1];
}

void KSTCLAY(double c, double& k, int units, int loading) {
    // [units-1][loading: 0 cyclic, 1 static][class-1]
    constexpr double table[2][2][4] = {
        {{100.0, 200.0, 400.0, 800.0}, {250.0, 500.0, 1000.0, 2000.0}},
        {{27144.7109375, 54289.421875, 108578.84375, 217157.6875},
         {67861.78125, 135723.5625, 271447.125, 542894.25}}};
    if ((units != 1 && units != 2) || (loading != 0 && loading != 1)) return;
    k = table[units - 1][loading][stiff_class(c, stiff_cref(units)) - 1];
}

}  // namespace kesta
