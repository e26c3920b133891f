// Default soil parameters of a layer end point, as the p-y criteria take
// them, so that the input echo can print the values actually used.
#pragma once

namespace kesta {

// Static (ks) and cyclic (kc) subgrade modulus of a point with cohesion c,
// friction angle phi, effective unit weight gamma and input modulus k, for a
// layer of soil code `code`.  kflag: 1 when k was not positive and a default
// was sought; cflag: 1 when a separate cyclic value was produced.
void KLAYR(double c, double phi, double gamma, double k, double& ks, double& kc, int units,
           int code, int& kflag, int& cflag);
// e50 used at a point with cohesion c and input value e50in; eflag 1 when
// e50in was not positive.
void E50LAYR(double c, double e50in, double& e50, int units, int code, int& eflag);

}  // namespace kesta
