// The fourteen unit conversion factors in every unit system, and the order
// of their successive operations.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "input/units.h"
#include "model/input.h"

namespace kesta {
namespace {

using Fn = double (*)(double);

// The function under test is fn, and steps gives the answer it must match to the last bit. The
// single form is no accepted answer: it serves to find inputs where one merged constant would
// round differently.
struct Factor {
    const char* name;
    Fn fn;
    bool english;                         // acts in English units (else in SI)
    std::function<double(double)> steps;  // the successive operations
    std::function<double(double)> single; // the same with one factor
};

// Each chain in steps runs left to right and rounds after each operation. Merging it, say into x /
// (12.0 * 12.0), would make it equal to single, and the order test could then find no differing
// input. That test also picks its rows by the ending of the name.
const Factor FACTORS[] = {
    {"ENGMUL12", ENGMUL12, true, [](double x) { return x * 12.0; }, [](double x) { return x * 12.0; }},
    {"ENGMUL144", ENGMUL144, true, [](double x) { return x * 12.0 * 12.0; },
     [](double x) { return x * 144.0; }},
    {"ENGMUL1728", ENGMUL1728, true, [](double x) { return x * 12.0 * 12.0 * 12.0; },
     [](double x) { return x * 1728.0; }},
    {"ENGDIV12", ENGDIV12, true, [](double x) { return x / 12.0; }, [](double x) { return x / 12.0; }},
    {"ENGDIV144", ENGDIV144, true, [](double x) { return x / 12.0 / 12.0; },
     [](double x) { return x / 144.0; }},
    {"ENGDIV1728", ENGDIV1728, true, [](double x) { return x / 12.0 / 12.0 / 12.0; },
     [](double x) { return x / 1728.0; }},
    {"SIMUL1E3", SIMUL1E3, false, [](double x) { return x * 1000.0; },
     [](double x) { return x * 1000.0; }},
    {"SIMUL1E6", SIMUL1E6, false, [](double x) { return x * 1000.0 * 1000.0; },
     [](double x) { return x * 1.0e6; }},
    {"SIMUL1E12", SIMUL1E12, false, [](double x) { return x * 1000.0 * 1000.0 * 1000.0 * 1000.0; },
     [](double x) { return x * 1.0e12; }},
    {"SIDIV1E3", SIDIV1E3, false, [](double x) { return x / 1000.0; },
     [](double x) { return x / 1000.0; }},
    {"SIDIV1E6", SIDIV1E6, false, [](double x) { return x / 1000.0 / 1000.0; },
     [](double x) { return x / 1.0e6; }},
    {"SIDIV1E12", SIDIV1E12, false, [](double x) { return x / 1000.0 / 1000.0 / 1000.0 / 1000.0; },
     [](double x) { return x / 1.0e12; }},
};

// The si flag states which group of factors must act. It is false for codes 0 and 3 as well, so an
// undefined unit code is expected to behave as English here.
struct Units {
    int iunits, kkips;
    bool si;
};

TEST(UnitsFactors, EveryUnitSystem) {
    const Units systems[] = {{1, 0, false}, {1, 1, false}, {2, 0, true}, {2, 1, true},
                             {0, 1, false}, {3, 0, false}};
    for (const auto& u : systems) {
        IUNITS = u.iunits;
        KKIPS = u.kkips;
        for (const auto& f : FACTORS) {
            for (double x : {0.0, 1.0, -3.5, 125.0, 0.7}) {
                // A factor acts when the two flags differ. With IUNITS 3, ENGMUL12 has true !=
                // false and must multiply, while SIMUL1E3 has false != false and must return x
                // unchanged.
                const bool acts = f.english != u.si;
                EXPECT_EQ(f.fn(x), acts ? f.steps(x) : x)
                    << f.name << " IUNITS=" << u.iunits << " KKIPS=" << u.kkips << " x=" << x;
            }
        }
    }
    // The unit words are globals shared by the tests of this program, so they are put back to 0.
    IUNITS = 0;
    KKIPS = 0;
}

TEST(UnitsFactors, OrderOfTheSuccessiveOperations) {
    for (const auto& f : FACTORS) {
        const std::string name = f.name;
        // The ending "12" also matches SIMUL1E12 and SIDIV1E12, which take four steps, so they are
        // kept in by the second condition. One-step factors are skipped because their two forms
        // are the same operation.
        const bool one_step = name.ends_with("12") && !name.ends_with("1E12");
        if (one_step || name.ends_with("1E3")) continue;
        IUNITS = f.english ? 1 : 2;
        // The first tenth-step value where the successive form and the single
        // factor differ in the last bit.
        bool found = false;
        for (int k = 1; k <= 2000 && !found; ++k) {
            const double x = 0.1 * k;
            if (f.steps(x) == f.single(x)) continue;
            found = true;
            EXPECT_EQ(f.fn(x), f.steps(x)) << name << " x=" << x;
            // Without this line the check above could hold for a merged factor too; x was chosen
            // so that the two forms disagree.
            EXPECT_NE(f.fn(x), f.single(x)) << name << " x=" << x;
        }
        // If no x from 0.1 to 200 separates the forms, the row has proved nothing and must fail.
        EXPECT_TRUE(found) << name;
    }
    // A value verified by hand: 125/12/12/12 and 125/1728 differ in the last bit.
    IUNITS = 1;
    EXPECT_NE(125.0 / 12.0 / 12.0 / 12.0, 125.0 / 1728.0);
    EXPECT_EQ(ENGDIV1728(125.0), 125.0 / 12.0 / 12.0 / 12.0);
    IUNITS = 0;
}

// Unlike the length factors, the kip conversion does not treat codes 0 and 3 as English: with the
// flag set they still leave 5000 unchanged.
TEST(UnitsKips, OnlyEnglishWithKips) {
    struct Case {
        int iunits, kkips;
        double div, mul;
    } cases[] = {
        {1, 1, 5.0, 5000000.0},  // English, forces in kips
        {1, 0, 5000.0, 5000.0},  // English, pounds
        {2, 1, 5000.0, 5000.0},  // SI ignores the kip flag
        {2, 0, 5000.0, 5000.0},
        {0, 1, 5000.0, 5000.0},  // undefined unit code
        {3, 1, 5000.0, 5000.0},
    };
    for (const auto& c : cases) {
        IUNITS = c.iunits;
        KKIPS = c.kkips;
        EXPECT_EQ(KIPDIV(5000.0), c.div) << c.iunits << "/" << c.kkips;
        EXPECT_EQ(KIPMUL(5000.0), c.mul) << c.iunits << "/" << c.kkips;
    }
    IUNITS = 1;
    KKIPS = 1;
    EXPECT_EQ(KIPDIV(1.0), 1.0 / 1000.0);
    EXPECT_EQ(KIPMUL(0.001), 0.001 * 1000.0);
    IUNITS = 0;
    KKIPS = 0;
}

// The unit word changes between calls with no other set-up, so a conversion that remembered the
// first system would fail here.
TEST(UnitsFactors, ReadUnitSystemAtEveryCall) {
    IUNITS = 1;
    EXPECT_EQ(ENGMUL12(2.0), 24.0);
    IUNITS = 2;
    EXPECT_EQ(ENGMUL12(2.0), 2.0);
    EXPECT_EQ(SIMUL1E3(0.61), 0.61 * 1000.0);
    IUNITS = 1;
    EXPECT_EQ(SIMUL1E3(0.61), 0.61);
    IUNITS = 0;
}

}  // namespace
}  // namespace kesta
