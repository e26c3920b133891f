// Names of parameterised cases: the case's own name with blanks as '_'.
#pragma once

#include <string>

#include <gtest/gtest.h>

namespace kesta::test {

struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& i) const {
        std::string s = i.param.name;
        for (char& ch : s)
            if (ch == ' ') ch = '_';
        return s;
    }
};

}  // namespace kesta::test
