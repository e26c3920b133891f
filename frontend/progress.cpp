// The progress line of the console (see progress.h): the message of the
// progress file as one line, and the text that shows it on a terminal
// (rewritten in place, cut to the terminal's width) or as a line of its
// own.  Pure functions of their arguments: no table, no file.
#include "frontend/progress.h"

#include "frontend/text.h"

namespace kesta::front {

std::string progress_text(const std::string& file_text) {
    std::string joined;
    for (std::string_view view : lines_of(file_text)) {
        std::string line(view);
        for (char& c : line)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
        const std::string part = trimmed(line);
        if (part.empty()) continue;
        if (!joined.empty()) joined += "  ";
        joined += part;
    }
    return joined;
}

std::string progress_update(const std::string& message, bool terminal, int columns) {
    if (!terminal) return message + "\n";
    // A line as wide as the terminal would wrap, and the next carriage
    // return would rewrite only its last part.
    const std::size_t width = columns > 1 ? static_cast<std::size_t>(columns - 1) : 79;
    std::string line = "\r";
    line.append(message, 0, width);
    line.append("\x1b[K");
    return line;
}

}  // namespace kesta::front
