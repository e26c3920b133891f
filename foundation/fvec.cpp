// The thread-count rule (SETTHR) and the parallel force-vector and stiffness
// loops (FVEC, STIFF).  Writes NTHMAX, NTHMX2, TPARAL, TPRINT and the
// results; the pile solutions write the pile's own table rows, KSTAT and the
// status word.
#include "foundation/fvec.h"

#include <omp.h>

#include <algorithm>

namespace kesta {

int THREADCOUNT(int p, int nthusr, int npiles, int flag) {
    int t;
    if (nthusr == 0) {
        t = p > 3 ? p - 2 : (p >= 2 ? p - 1 : p);
    } else {
        t = std::min(nthusr, p);
    }
    t = std::min(t, npiles);
    if (flag == 1) t = std::min(t, 2);
    return t;
}

void SETTHR(int nthusr, int nproc, int& nthmax, int& nthmx2, int npiles, int flag) {
    (void)nproc;
    const int t = THREADCOUNT(omp_get_num_procs(), nthusr, npiles, flag);
    nthmax = std::max(nthmax, t);
    nthmx2 = std::max(nthmx2, t);
    // The runtime takes a positive count only: without piles (or processors)
    // the regions run on the calling thread.
    omp_set_num_threads(std::max(t, 1));
}

}  // namespace kesta
