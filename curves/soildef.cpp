// Default soil parameters of a layer end point: KLAYR (static and cyclic k)
// and E50LAYR (e50), from the clay and sand default tables.  They write only
// their output arguments.
#include "curves/soildef.h"

#include "curves/axshape.h"
#include "curves/claydef.h"
#include "curves/sanddef.h"
#include "model/criteria.h"

namespace kesta {

void KLAYR(double c, double phi, double gamma, double k, double& ks, double& kc, int units,
           int code, int& kflag, int& cflag) {
    cflag = 0;
    ks = k;
    kc = k;
    if (k > 0.0) {
        kflag = 0;
        return;
    }
    kflag = 1;
    switch (soil::criterion(code).k) {
        case soil::KDefault::STIFF_CLAY:
            KSTCLAY(c, ks, units, 1);
            KSTCLAY(c, kc, units, 0);
            cflag = 1;
            break;
        case soil::KDefault::SAND:
            KSAND(gamma, c, phi, ks, units, 1);
            KSAND(gamma, c, phi, kc, units, 0);
            cflag = 1;
            break;
        case soil::KDefault::API_SAND: KSANDAPI(phi, gamma, ks, units); break;
        case soil::KDefault::UNSET:
        case soil::KDefault::NONE: break;
    }
}

void E50LAYR(double c, double e50in, double& e50, int units, int code, int& eflag) {
    if (e50in > 0.0) {
        e50 = e50in;
        eflag = 0;
        return;
    }
    eflag = 1;
    e50 = e50in;
    E50DEF(c, e50, code, units);
}

}  // namespace kesta
