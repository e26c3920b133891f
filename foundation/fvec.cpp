// The thread-count rule (SETTHR) and the parallel force-vector and stiffness
// loops (FVEC, STIFF).  Writes NTHMAX, NTHMX2, TPARAL, TPRINT and the
// results; the pile solutions write the pile's own table rows, KSTAT and the
// status word.
#include "foundation/fvec.h"

#include <omp.h>

#include <algorithm>
#include <atomic>

#include "model/control.h"
#include "model/input.h"
#include "model/run_state.h"
#include "pile/matinv.h"
#include "pile/piltran.h"

namespace kesta {

namespace {

// Adds the private sums of the threads of the enclosing parallel region into
// total, in the order of the threads (called by every thread of the team).
template <std::size_t M>
void add_in_thread_order(std::array<double, M>& total, const std::array<double, M>& part) {
    const int team = omp_get_num_threads();
#pragma omp for ordered schedule(static, 1)
    for (int t = 0; t < team; ++t) {
#pragma omp ordered
        for (std::size_t k = 0; k < M; ++k) total[k] += part[k];
    }
}

}  // namespace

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

void FVEC(std::span<double, 6> F, std::span<const double, 6> u, int& IERR) {
    for (double& f : F) f = 0.0;
    Vec6 uc;
    std::copy(u.begin(), u.end(), uc.begin());
    SETTHR(NTHUSR, NPROC, NTHMAX, NTHMX2, NPILES, 0);
    const double start = omp_get_wtime();
    const int npiles = NPILES;
    Vec6 total{};
#pragma omp parallel shared(uc, total, IERR)
    {
        Vec6 part{};
#pragma omp for schedule(static)
        for (int i = 1; i <= npiles; ++i) {
            Mat6 ET, E, RT, R;
            PILTRAN(i, ET, E, RT, R);
            const Vec6 uh = mul6(E, uc);
            Vec6 Fh{};
            PILEFRC(i, Fh, uh, IERR);
            if (std::atomic_ref<int>(IERR).load(std::memory_order_relaxed) == 0) {
                const Vec6 f0 = mul6(ET, Fh);
                for (std::size_t k = 0; k < 6; ++k) part[k] += f0[k];
            }
        }
        add_in_thread_order(total, part);
    }
    std::copy(total.begin(), total.end(), F.begin());
    TPARAL += omp_get_wtime() - start;
}

void STIFF(std::span<double, 36> K, std::span<const double, 6> u, int& IERR) {
    for (double& k : K) k = 0.0;
    Vec6 uc;
    std::copy(u.begin(), u.end(), uc.begin());
    SETTHR(NTHUSR, NPROC, NTHMAX, NTHMX2, NPILES, 0);
    const double start = omp_get_wtime();
    const int npiles = NPILES;
    Mat6 total{};
#pragma omp parallel shared(uc, total, IERR)
    {
        Mat6 part{};
#pragma omp for schedule(static)
        for (int i = 1; i <= npiles; ++i) {
            Mat6 ET, E, RT, R;
            PILTRAN(i, ET, E, RT, R);
            const Vec6 uh = mul6(E, uc);
            Mat6 Kh{}, KhE{}, K0{};
            PILESTF(i, Kh, uh, IERR);
            MATVEC6(KhE, Kh, E, 6);
            MATVEC6(K0, ET, KhE, 6);
            for (std::size_t k = 0; k < 36; ++k) part[k] += K0[k];
        }
        add_in_thread_order(total, part);
    }
    std::copy(total.begin(), total.end(), K.begin());
    const double elapsed = omp_get_wtime() - start;
    if (KFLAG == 0) {
        TPARAL += elapsed;
    } else {
        TPRINT += elapsed;
    }
}

}  // namespace kesta
