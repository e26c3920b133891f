// The results pass of the rigid-cap frame (CAPRESULTS) on a stand-in
// solution: the load share and the loads of the pass, the load at the
// origin the solution's point part gives, the target displacement only
// where the solution's table asks for it (and only of a DOF it has), and
// the passive-resistance table where it is shown and printed.
#include <gtest/gtest.h>

#include <string>

#include "foundation/capresults.h"
#include "io/format.h"
#include "model/control.h"
#include "model/run_state.h"
#include "model/soilmov.h"
#include "tests/foundation/capfixture.h"

namespace kesta {
namespace {

// A solution of three freedoms whose parts record what the pass gave them.
struct Stand {
    static constexpr int n = 3;
    static const CapResultTables<Vec3> RESULTS;
    int& ierr;
    CapSteps s;
    Vec6 P{};
    Vec3 Pcur{}, u{};
    Vec3 point{};         // the load at the origin the point part returns
    Vec3 pcur_at_point{};  // Pcur when the point part ran
    CapPassive passive{};
    double share_at_evaluation = -1.0;  // the share the pass asks of its pile loops
    int kflag_at_evaluation = -1;
    explicit Stand(int& e) : ierr(e) {}
};

Vec3 cap_point(Stand& c) {
    c.pcur_at_point = c.Pcur;
    return c.point;
}
CapPassive cap_passive(const Stand& c) { return c.passive; }
// The status word it leaves ends the pile tables before the pile results.
void cap_evaluate(Stand& c) {
    c.share_at_evaluation = CAPASK(c.s).share;
    c.kflag_at_evaluation = KFLAG;
    c.ierr = 1;
}

void origin_loads(int f, const Vec3& F) { fmt::write(f, "('LOAD',3F8.2)", F[0], F[1], F[2]); }
void origin_displacements(int f, const Vec3& u) {
    fmt::write(f, "('DISPLACEMENT',3F8.2)", u[0], u[1], u[2]);
}
void loads() { fmt::write(io::F_SUMSC, "('LOADS')"); }
void displacements() { fmt::write(io::F_SUMSC, "('DISPS')"); }
Vec3 enveloped{};
void envelope(const Vec3& F, const Vec3&) { enveloped = F; }
void passive_rows(int f, std::span<const double> v) {
    fmt::write(f, "('PASSIVE ROWS',2F8.2)", v[0], v[1]);
}

const CapResultTables<Vec3> Stand::RESULTS = {
    .scratch_title = false, .iterations = "('ITERATIONS',I4)", .origin_loads = origin_loads,
    .origin_displacements = origin_displacements, .scratch_loads = loads,
    .scratch_displacements = displacements, .target = true, .envelope = envelope,
    .passive = passive_rows, .dims = 2};

static_assert(CapResults<Stand>);

struct PassCase {
    const char* name;
    int tgtdof;
    bool shown;
    int kprint;
    bool target_set;    // TGTDSP takes the displacement of TGTDOF
    bool rows;          // the passive rows on the results and summary files
};

class CapResultsPass : public test::CapTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(CapResultsPass, PrintsTheSolutionsTablesAtTheLastConvergedFactor) {
    const PassCase& pc = GetParam();
    TGTDOF = pc.tgtdof;
    TGTDSP = -7.0;
    KPRINT = pc.kprint;
    int ierr = 0;
    Stand c(ierr);
    c.s.tlast = 0.75;
    c.s.iter = 12;
    c.P = {4.0, 8.0, -2.0, 99.0, 99.0, 99.0};
    c.u = {0.5, -1.25, 0.25};
    c.point = {3.5, 6.25, -1.5};
    c.passive = {pc.shown, {2.5, 1.75, 0.0}, 2};
    enveloped = {};
    CAPRESULTS(c, Stand::RESULTS);

    EXPECT_EQ(c.s.load, 0.75);
    EXPECT_EQ(c.share_at_evaluation, 0.75);
    EXPECT_EQ(c.kflag_at_evaluation, KFLAG_RESULTS);
    EXPECT_EQ(KFLAG, KFLAG_RESULTS);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(c.pcur_at_point[k], c.P[k] * 0.75) << k;
    EXPECT_EQ(enveloped, c.point);
    const std::string results = out("run.out"), summary = out("run.sum");
    for (const std::string& file : {results, summary})
        EXPECT_NE(file.find("LOAD    3.50    6.25   -1.50\n\n\n     * DISPLACEMENT OF GROUPED PILE "
                            "FOUNDATION AT ORIGIN *\nDISPLACEMENT    0.50   -1.25    0.25\n"),
                  std::string::npos)
            << file;
    EXPECT_NE(results.find("-1.25    0.25\nITERATIONS  12\n"), std::string::npos);
    // The summary scratch file: each heading, the solution's column heads,
    // then the row.
    const std::string sms = out("run.sms");
    const auto at = [&](const char* text) {
        const std::size_t p = sms.find(text);
        EXPECT_NE(p, std::string::npos) << text;
        return p;
    };
    EXPECT_LT(at("* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *"), at("LOADS\n"));
    EXPECT_LT(at("LOADS\n"), at("* DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *"));
    EXPECT_LT(at("* DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *"), at("DISPS\n"));
    EXPECT_EQ(TGTDSP, pc.target_set ? c.u[static_cast<std::size_t>(pc.tgtdof - 1)] : -7.0);
    for (const std::string& file : {results, summary}) {
        EXPECT_EQ(file.find("PASSIVE ROWS    2.50    1.75") != std::string::npos, pc.rows);
        EXPECT_EQ(file.find("* PASSIVE RESISTANCE IN PILE CAP *") != std::string::npos, pc.rows);
    }
    const bool graph = out("run.gph").find("* PASSIVE RESISTANCE IN PILE CAP *") != std::string::npos;
    EXPECT_EQ(graph, pc.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CapResultsPass,
    ::testing::Values(PassCase{"TargetDofAndPassiveTable", 2, true, 0, true, true},
                      PassCase{"NoTargetDof", 0, true, 0, false, true},
                      PassCase{"TargetBeyondTheSolutionsFreedoms", 5, false, 0, false, false},
                      PassCase{"PassiveNotPrinted", 3, true, -1, true, false},
                      PassCase{"NoPassive", 1, false, 1, true, false}),
    [](const ::testing::TestParamInfo<PassCase>& i) { return std::string(i.param.name); });

class CapResultsTarget : public test::CapTest {};

// A table that does not record the target leaves TGTDSP as it was.
TEST_F(CapResultsTarget, ATableWithoutTheTargetLeavesTgtdsp) {
    CapResultTables<Vec3> t = Stand::RESULTS;
    t.target = false;
    TGTDOF = 1;
    TGTDSP = -7.0;
    int ierr = 0;
    Stand c(ierr);
    c.s.tlast = 1.0;
    c.u = {0.5, 0.0, 0.0};
    CAPRESULTS(c, t);
    EXPECT_EQ(TGTDSP, -7.0);
}

}  // namespace
}  // namespace kesta
