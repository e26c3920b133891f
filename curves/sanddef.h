// Default subgrade modulus k of sands and of cohesive-frictional soils, one
// copy of each rule for every criterion and the echo's estimates.
#pragma once

namespace kesta {

// Default k of sand from the friction angle phi (radians) and the effective
// unit weight gamma (above or below the water table); stores k only for
// units 1 (English) or 2 (SI).
void KSANDAPI(double phi, double gamma, double& k, int units);
// The same rule under the name the default soil parameters use.
void KSANDAPIB(double phi, double gamma, double& k, int units);
// Default k of a soil with cohesion c and friction angle phi: a cohesion part
// by the loading (stat 1 static, 0 cyclic; any other value keeps the incoming
// k) plus a friction part; stores nothing for units other than 1 or 2.
void KSAND(double gamma, double c, double phi, double& k, int units, int stat);

}  // namespace kesta
