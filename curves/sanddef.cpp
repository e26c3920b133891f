// Sand default moduli: KSANDAPI (and KSANDAPIB), KSAND.  They read nothing
// but their arguments and write only k.
#include "curves/sanddef.h"

#include <numbers>

namespace kesta {

namespace {

// Friction angle in degrees.
double degrees(double phi) { return phi * 180.0 / std::numbers::pi; }

// Unit weight above which the soil lies above the water table.
double dry_threshold(int units) { return units == 1 ? double(0.045f) : double(12.225f); }

}  // namespace

void KSANDAPI(double phi, double gamma, double& k, int units) {
    if (units != 1 && units != 2) return;
    const double pd = degrees(phi);
    const bool dry = gamma > dry_threshold(units);
    // The English fits give lb/in^3; SI multiplies the first two columns.
    const double si = units == 2 ? 271.4471435546875 : 1.0;
    if (pd < double(27.6423f)) {
        k = (dry ? double(10.206787109375f) : double(10.20672607421875f)) * pd / double(27.6423f) * si;
    } else if (pd <= 45.0) {
        if (dry) {
            k = ((double(0.4168f) * pd - double(8.1254f)) * pd - double(83.664f)) * si;
        } else {
            k = (((double(0.0166f) * pd - double(1.55262f)) * pd + double(58.42955f)) * pd -
                 double(769.18353f)) *
                si;
        }
    } else if (units == 1) {
        k = dry ? double(394.7129821777344f) : double(228.76556f);
    } else {
        k = dry ? 107143.7109375 : 62097.7578125;
    }
}

void KSANDAPIB(double phi, double gamma, double& k, int units) { KSANDAPI(phi, gamma, k, units); }

void KSAND(double gamma, double c, double phi, double& k, int units, int stat) {
    if (units != 1 && units != 2) return;
    // [units-1][0 cyclic, 1 static][cohesion class-1]
    constexpr double cohesion[2][2][4] = {
        {{100.0, 200.0, 400.0, 800.0}, {250.0, 500.0, 1000.0, 2000.0}},
        {{27144.7109375, 54289.421875, 108578.84375, 217157.6875},
         {67861.78125, 135723.5625, 271447.125, 542894.25}}};
    // [units-1][0 submerged, 1 above the water table][friction class-1]
    constexpr double friction[2][2][3] = {
        {{20.0, 60.0, 125.0}, {25.0, 90.0, 225.0}},
        {{5428.93994140625, 16286.830078125, 33930.8984375},
         {6786.18017578125, 24430.240234375, 61075.6015625}}};
    const int u = units - 1;
    const double d = units == 1 ? double(6.94444465637207f) : double(47.88026f);
    const int cc = c < d ? 0 : c < 2.0 * d ? 1 : c < 4.0 * d ? 2 : 3;
    if (stat == 0 || stat == 1) k = cohesion[u][stat][cc];
    const double pd = degrees(phi);
    const int fc = pd <= 30.0 ? 0 : pd <= 36.0 ? 1 : 2;
    const int dry = gamma > dry_threshold(units) ? 1 : 0;
    k += friction[u][dry][fc];
}

}  // namespace kesta
