// The bounded copy of a side source into a report (see sidecopy.h).  Reads
// the source's file number; polls the stop request (KSTOP); writes the
// runtime log's line of a copy that reached its bound.
#include "input/sidecopy.h"

#include "input/progress.h"
#include "io/files.h"
#include "io/format.h"

namespace kesta {

SideCopy COPYSIDE(int from, const std::function<void(std::string& line)>& copy) {
    std::size_t lines = 0, bytes = 0;
    std::string line;
    for (;;) {
        if (lines > 0 && lines % SIDE_POLL_LINES == 0 && POLLSTOP()) return SideCopy::Stopped;
        if (!io::read_line(from, line)) return SideCopy::Whole;
        bytes += line.size() + 1;
        if (++lines > SIDE_COPY_LINES || bytes > SIDE_COPY_BYTES) return SideCopy::Bound;
        copy(line);
    }
}

void SIDEBOUND(int to, int from, std::string_view path) {
    fmt::write(io::F_RUNTM,
               "(5X,'CANNOT WRITE FILE ',A,' WHOLE: ITS COPY OF FILE ',A,' ',A,' ENDED AT THE BOUND OF ',A,"
               "' LINES OR ',A,' MIB')",
               std::to_string(to), std::to_string(from), fmt::quoted(path),
               std::to_string(SIDE_COPY_LINES), std::to_string(SIDE_COPY_BYTES >> 20));
    io::flush_unit(io::F_RUNTM);
}

}  // namespace kesta
