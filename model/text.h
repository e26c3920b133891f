// Fixed-length text items: N characters, padded with blanks on the right,
// as the engine's text tables and labels hold them.  A fresh item is blank.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kesta {

template <int N>
struct Text {
    static_assert(N > 0);
    std::array<char, N> c;

    Text() { c.fill(' '); }
    Text(std::string_view s) { set(s); }  // NOLINT: texts are assigned from literals throughout

    static constexpr int length() { return N; }

    // Stores s padded with blanks to N characters, or its first N characters.
    void set(std::string_view s) {
        const std::size_t n = std::min<std::size_t>(s.size(), N);
        std::copy_n(s.data(), n, c.begin());
        std::fill(c.begin() + static_cast<std::ptrdiff_t>(n), c.end(), ' ');
    }
    void clear() { c.fill(' '); }

    std::string_view view() const { return std::string_view(c.data(), N); }
    // The text without its trailing blanks.
    std::string_view trimmed() const {
        std::size_t n = N;
        while (n > 0 && c[n - 1] == ' ') --n;
        return std::string_view(c.data(), n);
    }
    std::string str() const { return std::string(view()); }
    bool blank() const { return trimmed().empty(); }

    char& operator[](int i) { return c[static_cast<std::size_t>(i)]; }
    char operator[](int i) const { return c[static_cast<std::size_t>(i)]; }

    friend bool operator==(const Text& a, const Text& b) { return a.c == b.c; }
    friend bool operator==(const Text& a, std::string_view b) { return a.view() == Text(b).view(); }
};

}  // namespace kesta
