// The run's files by their records of "Names.dat" (read by RDNAMES, the
// rows of io::RUN_FILES): the record and the name item of a file number,
// the per-use open of a file by its record's name
// and the runtime log's line for a file that could not be opened.
//
// A file that the analysis opens for each use (the scratch files, the
// equivalent-stiffness file, the stiffness-matrix log; the summary scratch
// when the end of run reads it back) goes through OPENUSE: a file that
// cannot be opened then (a directory or a named pipe in its place, a
// missing folder, a device) is a fault of the run (io::note_unopened), so
// the analysis ends at its next stop poll and the end of run names the
// record and the path and ends with IERR_WRITE.
#pragma once

#include <string_view>

#include "io/files.h"
#include "model/text.h"

namespace kesta {

// The record of "Names.dat" that names file number `unit`; 0 for a number
// that no record names.
int NAMEREC(int unit);

// The name item that the record of file number `unit` is read into (FINPUT
// for the input data file, ...); nullptr for a number that no record names.
// The items are listed beside the table (NAME_ITEMS, input/rdnames.cpp).
Text<256>* NAMEITEM(int unit);

// Opens file number `unit` by the name of its record under the opening
// rule; false, with the fault noted, when it cannot be opened.
bool OPENUSE(int unit, io::Records records = io::Records::Text, bool buffered = false);

// The runtime log's line for a file that could not be opened: its record,
// its name as "Names.dat" gives it (an empty one as "(NO NAME)") and why.
void LOGUNOPENED(int record, std::string_view name, std::string_view why = {});

}  // namespace kesta
