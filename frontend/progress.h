// The progress message of a run on the console: on a terminal one line,
// rewritten in place; otherwise one line per message.
#pragma once

#include <string>

namespace kesta::front {

// The message of the progress file as one line: its lines without their
// blanks at either end, the empty ones dropped, joined by two blanks.
std::string progress_text(const std::string& file_text);

// What to write to show a message: on a terminal of `columns` columns a
// carriage return, the message cut to fit, and a clear to the end of the
// line; otherwise the message and a new line.
std::string progress_update(const std::string& message, bool terminal, int columns);

}  // namespace kesta::front
