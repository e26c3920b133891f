// Sequential raw records that can be read backwards: the scratch files of
// the plate model.  A record is stored as its byte length (4 bytes, little
// endian), the data and the length again, so the file can be stepped
// through in both directions.
//
// The file is opened with io::open_unit(unit, path, Records::Raw) and then
// used through these routines only.  A record written after a rewind, a
// read or a step back replaces everything from the current position to
// the end of the file; records written one after another simply follow.
// Each routine returns false when the number is not open as a raw-record
// file or the transfer fails.
#pragma once

#include <cstddef>

namespace kesta::io {

// Positions the file at its first record.
bool rewind_records(int unit);
// Writes one record of `bytes` bytes at the current position.
bool write_record(int unit, const void* data, std::size_t bytes);
// Reads the record at the current position into `data`; it must hold
// exactly `bytes` bytes (else false, and the position is unchanged).
bool read_record(int unit, void* data, std::size_t bytes);
// Steps back over the record before the current position (false at the
// beginning of the file).
bool backspace_record(int unit);

}  // namespace kesta::io
