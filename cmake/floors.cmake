# The floors of the engine, lowest first; each floor is the folder of its
# name.  A file may include and call only what its own floor and the floors
# below it hold: each floor is a static library linked against the one below,
# and kesta_check_floors (run by every build) refuses an include of a higher
# floor.
#
#   model       the global tables
#   io          files, record writers, free-format reading, the pile-loop
#               record blocks
#   input       Names.dat, the reader, unit conversion and labels, lookups,
#               progress and stop polls, the end codes
#   curves      soil response curves
#   prep        input echo and load preparation
#   pile        single-pile analysis and the small dense matrices
#   foundation  the rigid-cap solutions and the results
#   capstiff    foundation stiffness estimation
#   flexcap     the flexible cap
#   run         the run driver, ANALYS, the end of run and the entry
#   frontend    the stand-in front end
set(KESTA_FLOORS model io input curves prep pile foundation capstiff flexcap run frontend)

# kesta_floor_files(FLOOR VAR): the files of FLOOR, the headers, lists and
# sources of its folder (relative to the source tree), sorted.
function(kesta_floor_files floor var)
  # A configure run globs again when a folder changes; the include check,
  # which runs as a script, globs once.
  set(depends)
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set(depends CONFIGURE_DEPENDS)
  endif()
  file(GLOB files RELATIVE ${KESTA_SOURCE_ROOT} ${depends}
    ${KESTA_SOURCE_ROOT}/${floor}/*.h ${KESTA_SOURCE_ROOT}/${floor}/*.inc ${KESTA_SOURCE_ROOT}/${floor}/*.cpp)
  list(SORT files)
  set(${var} ${files} PARENT_SCOPE)
endfunction()
