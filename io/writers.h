// Record writers: each appends one fixed-width field to the open record of a
// file and leaves the record open; WREOL ends it.  BUFREAL and BUFBLNK build
// a line in a caller's character buffer instead, at a position counter that
// holds the number of characters already used.  WRREAL notes a real that is
// not finite to its file (io::note_nonfinite), as every layout of
// io/format.h does; BUFREAL knows no file, so the writer of its buffer tests
// the buffer's reals (ENVPRT, the only one).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kesta {

void WRREAL(int file, int w, int d, double v);
void WRINT(int file, int w, int v);
void WRBLNK(int file, int n);
void WRA10(int file, std::string_view text10);
void WRA6(int file, std::string_view text6);
void WRA1(int file, char c);
void WRA2(int file, std::string_view text2);
void WRA3(int file, std::string_view text3);
void WRTRIM(int file, std::string_view text);
void WREOL(int file);

void BUFREAL(std::span<char> buf, int w, int d, double v, int& pos);
void BUFBLNK(std::span<char> buf, int n, int& pos);

// The w characters WRREAL writes for v (BUFREAL's form when `buffer_form`).
std::string real_field(int w, int d, double v, bool buffer_form = false);

}  // namespace kesta
