// Sequential raw records on the file table's raw-record files: rewind,
// write, read and step back.  The direction word of the file remembers
// whether the last transfer wrote, so that a switch between reading and
// writing repositions the stream (as the C library requires) and the
// first write after a repositioning cuts the file at that point.
#include "io/records.h"

#include <cstdint>
#include <cstdio>
#include <unistd.h>

#include "io/files.h"

namespace kesta::io {

namespace {

constexpr int WROTE = 2;
constexpr int MOVED = 1;

bool put_marker(std::FILE* f, std::uint32_t n) {
    const unsigned char m[4] = {static_cast<unsigned char>(n & 0xFF),
                                static_cast<unsigned char>((n >> 8) & 0xFF),
                                static_cast<unsigned char>((n >> 16) & 0xFF),
                                static_cast<unsigned char>((n >> 24) & 0xFF)};
    return std::fwrite(m, 1, 4, f) == 4;
}

bool get_marker(std::FILE* f, std::uint32_t& n) {
    unsigned char m[4];
    if (std::fread(m, 1, 4, f) != 4) return false;
    n = static_cast<std::uint32_t>(m[0]) | (static_cast<std::uint32_t>(m[1]) << 8) |
        (static_cast<std::uint32_t>(m[2]) << 16) | (static_cast<std::uint32_t>(m[3]) << 24);
    return true;
}

// Ends a run of writes before the stream is read or moved.
bool leave_writing(const RawStream& s) {
    if (*s.last != WROTE) return true;
    *s.last = MOVED;
    return std::fflush(s.f) == 0;
}

}  // namespace

bool rewind_records(int unit) {
    const RawStream s = raw_stream(unit);
    if (!s.f || !leave_writing(s)) return false;
    *s.last = MOVED;
    return std::fseek(s.f, 0, SEEK_SET) == 0;
}

bool write_record(int unit, const void* data, std::size_t bytes) {
    const RawStream s = raw_stream(unit);
    if (!s.f || bytes > 0x7FFFFFFFu) return false;
    if (*s.last != WROTE) {
        // Everything behind the current position is given up.
        const long pos = std::ftell(s.f);
        if (pos < 0 || std::fseek(s.f, pos, SEEK_SET) != 0 || std::fflush(s.f) != 0) return false;
        if (ftruncate(fileno(s.f), static_cast<off_t>(pos)) != 0) return false;
        *s.last = WROTE;
    }
    const auto n = static_cast<std::uint32_t>(bytes);
    if (!put_marker(s.f, n)) return false;
    if (bytes && std::fwrite(data, 1, bytes, s.f) != bytes) return false;
    return put_marker(s.f, n);
}

bool read_record(int unit, void* data, std::size_t bytes) {
    const RawStream s = raw_stream(unit);
    if (!s.f || !leave_writing(s)) return false;
    *s.last = MOVED;
    const long pos = std::ftell(s.f);
    if (pos < 0) return false;
    std::uint32_t n = 0, tail = 0;
    const bool ok = get_marker(s.f, n) && n == bytes &&
                    (bytes == 0 || std::fread(data, 1, bytes, s.f) == bytes) &&
                    get_marker(s.f, tail) && tail == n;
    if (!ok) {
        std::clearerr(s.f);
        std::fseek(s.f, pos, SEEK_SET);
    }
    return ok;
}

bool backspace_record(int unit) {
    const RawStream s = raw_stream(unit);
    if (!s.f || !leave_writing(s)) return false;
    *s.last = MOVED;
    const long pos = std::ftell(s.f);
    if (pos < 8) return false;
    std::uint32_t n = 0;
    if (std::fseek(s.f, pos - 4, SEEK_SET) != 0 || !get_marker(s.f, n) ||
        static_cast<long>(n) + 8 > pos) {
        std::clearerr(s.f);
        std::fseek(s.f, pos, SEEK_SET);
        return false;
    }
    return std::fseek(s.f, pos - 8 - static_cast<long>(n), SEEK_SET) == 0;
}

}  // namespace kesta::io
