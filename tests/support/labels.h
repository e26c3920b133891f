// The English unit labels that the printed p-y curve headings use, as the
// unit-label set-up of an English run leaves them.
#pragma once

#include "model/labels.h"

namespace kesta::test {

inline void english_labels() {
    ULLNG2 = Text<2>("FT");
    ULSHT2 = Text<2>("IN");
    ULCAP3 = Text<3>("LBS");
    ULSLSH = Text<1>("/");
    ULPOW = Text<2>("**");
    ULTWO = Text<1>("2");
    ULTHR = Text<3>("3");
    ULLEN2 = Text<2>("IN");
}

}  // namespace kesta::test
