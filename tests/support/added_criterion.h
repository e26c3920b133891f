// Criteria a test adds to the table of criteria for the length of a scope:
// each a copy of an existing row under a new code, bound to the generator
// of the row it copies (a criterion is its row and its generator; nothing
// else of the engine changes).  The added rows are checked as the table's
// own are; the scope empties ADDED_CRITERIA and ADDED_GENERATORS
// again.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "curves/pycurve.h"
#include "model/criteria.h"

namespace kesta::test {

struct CopiedCriterion {
    int code;  // the new code
    int of;    // the code of the row it copies
};

class AddedCriteria {
public:
    explicit AddedCriteria(const std::vector<CopiedCriterion>& copies) {
        for (const CopiedCriterion& c : copies) {
            soil::Criterion row = soil::criterion(c.of);
            row.code = c.code;
            // Its generator is the copied code's, and with it its p-y curve.
            row.shares_curve_of = row.shares_curve_of != 0 ? row.shares_curve_of : c.of;
            rows_.push_back(row);
            generators_.push_back({c.code, py_generator(c.of)});
        }
        EXPECT_TRUE(soil::sound(rows_, soil::CRITERIA));
        EXPECT_TRUE(bound(generators_, rows_));
        ADDED_CRITERIA = rows_;
        ADDED_GENERATORS = generators_;
    }
    ~AddedCriteria() {
        ADDED_CRITERIA = {};
        ADDED_GENERATORS = {};
    }
    AddedCriteria(const AddedCriteria&) = delete;
    AddedCriteria& operator=(const AddedCriteria&) = delete;

    // The rows in place (a test may change one before the run).
    std::vector<soil::Criterion>& rows() { return rows_; }

private:
    std::vector<soil::Criterion> rows_;
    std::vector<GeneratorRow> generators_;
};

}  // namespace kesta::test
