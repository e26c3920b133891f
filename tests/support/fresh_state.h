// The state of a fresh run, for every test.
//
// How a fixture uses it: it does nothing.  Before every test of the binary
// a listener installed by tests/support/fresh_state.cpp puts the process
// back into the state in which a freshly loaded engine starts a run: every
// table and word of model/ as the process
// had them before the first test, every file unit closed and the runtime's
// thread count as the process started with.  That is also what the engine's
// own reset of the start of a run (CLRRUN) leaves, which a test checks.  A
// fixture's SetUp sets only what
// its test needs on top of that, and its TearDown need not undo anything.
// A test that needs the fresh state again part-way (two runs of one test
// from the same start) calls fresh_run() itself.
#pragma once

#include <string>
#include <vector>

namespace kesta::test {

// Puts the process into the state of a fresh run (see above).
void fresh_run();

// A table that fresh_run() restores: its name, the header of model/ that
// declares it and whether the run-start clearing leaves it as it is.
struct ModelTable {
    std::string name;
    std::string header;
    bool kept = false;
};

// The tables fresh_run() restores, in header order.
std::vector<ModelTable> restored_tables();

// Flips the top bit of the first byte of table name (a table of plain
// values), so that it differs from its fresh value and a count in it
// reaches at least its first row; false for a table of objects.
bool mark_table(const std::string& name);

// The names of the tables of plain values (numbers, texts) whose bytes now
// differ from those the process started with, in header order.
std::vector<std::string> changed_tables();

}  // namespace kesta::test
