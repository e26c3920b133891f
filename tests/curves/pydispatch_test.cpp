// Every soil code 1..14 has its own generator in the dispatch table.
#include <gtest/gtest.h>

#include <set>

#include "curves/pycurve.h"

namespace kesta {
namespace {

TEST(PyDispatch, EverySoilCodeHasItsOwnGenerator) {
    // Indexed by code - 1. The nullptr at code 5 means there is no expected generator to compare,
    // so that code is checked only for being non-null, distinct and not PYSCLAY.
    const PyGenerator expected[] = {PYSCLAY, PYSTCFW, PYSTCL, PYSAND,  nullptr, PYVUGLS, PYSILT,
                                    PYAPISD, PYWROCK, PYSTCLK, PYLIQS, PYELAS, PYSCLJ,  PYSCLK};
    std::set<PyGenerator> seen;
    for (int code = 1; code <= 14; ++code) {
        const PyGenerator g = py_generator(code);
        ASSERT_NE(g, nullptr) << code;
        if (expected[code - 1] != nullptr) {
            EXPECT_EQ(g, expected[code - 1]) << code;
        }
        seen.insert(g);
    }
    // Fourteen insertions leave 14 members only when no pointer repeats.
    EXPECT_EQ(seen.size(), 14u) << "no two codes share a generator";
    EXPECT_NE(py_generator(5), &PYSCLAY);
}

}  // namespace
}  // namespace kesta
