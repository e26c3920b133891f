// A whole run through IKESTA that a stop request reaches part-way: the run
// goes on a thread of its own, and the request ("1" in run.stp, as the
// front end writes it on Ctrl-C) is written once a file of the run has
// grown beyond a size or holds a text, that is while the loop that writes
// it runs.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <string>
#include <system_error>

#include "run/ikesta.h"
#include "tests/support/tempdir.h"

namespace kesta::test {

struct StoppedRun {
    bool asked = false;    // the request was written before the run ended
    int code = -1;         // the run's end code
    double seconds = 0.0;  // from the request to the end of the run
};

// The run of "Names.dat" in the current directory, asked to stop once
// ready() holds (within five minutes).
template <class Ready>
StoppedRun run_stopped_once(const Ready& ready) {
    using clock_type = std::chrono::steady_clock;
    auto run = std::async(std::launch::async, [] { return IKESTA(KESTA_RUN_REQUEST); });
    const auto until = clock_type::now() + std::chrono::minutes(5);
    while (run.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready && clock_type::now() < until)
        if (ready()) break;
    StoppedRun r;
    r.asked = run.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    if (r.asked) write_file("run.stp", "1\n");
    const auto asked = clock_type::now();
    r.code = run.get();
    r.seconds = std::chrono::duration<double>(clock_type::now() - asked).count();
    return r;
}

// Asked to stop once `file` holds more than `bytes`.
inline StoppedRun run_stopped_when(const std::string& file, std::uintmax_t bytes) {
    return run_stopped_once([&] {
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        return !ec && size > bytes;
    });
}

// Asked to stop once `file` holds `text`.
inline StoppedRun run_stopped_when_holding(const std::string& file, const std::string& text) {
    return run_stopped_once([&] { return read_file(file).find(text) != std::string::npos; });
}

}  // namespace kesta::test
