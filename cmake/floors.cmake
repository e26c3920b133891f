# The floors of the engine, lowest first.  A file may include and call only
# what its own floor and the floors below it hold: each floor is a static
# library linked against the one below, and kesta_check_floors (run by every
# build) refuses an include of a higher floor.
#
#   model       the global tables
#   io          files, record writers, free-format reading, the pile-loop
#               record blocks (model/pileloop.h and its list)
#   input       run/'s input side: Names.dat, the reader, unit conversion and
#               labels, lookups, progress and stop polls, the end codes
#   curves      soil response curves
#   prep        input echo and load preparation
#   pile        single-pile analysis and the small dense matrices
#   foundation  the rigid-cap solutions and the results
#   capstiff    foundation stiffness estimation
#   flexcap     the flexible cap, and CAP3D, which hands a point to it
#   run         the run driver, ANALYS, the end of run and the entry
#   front       the stand-in front end
set(KESTA_FLOORS model io input curves prep pile foundation capstiff flexcap run front)

# The folders whose files make up each floor.
set(KESTA_FLOOR_DIRS_model model)
set(KESTA_FLOOR_DIRS_io io)
set(KESTA_FLOOR_DIRS_input run)
set(KESTA_FLOOR_DIRS_curves curves)
set(KESTA_FLOOR_DIRS_prep prep)
set(KESTA_FLOOR_DIRS_pile pile)
set(KESTA_FLOOR_DIRS_foundation foundation)
set(KESTA_FLOOR_DIRS_capstiff capstiff)
set(KESTA_FLOOR_DIRS_flexcap flexcap)
set(KESTA_FLOOR_DIRS_run "")
set(KESTA_FLOOR_DIRS_front frontend)

# Files that sit on another floor than their folder's: the record blocks of
# the pile loops are io's; CAP3D calls FLEXCAP; the driver's files of run/,
# and ANALYS, which calls the cap solutions and the stiffness estimates.
set(KESTA_FLOOR_FILES_io model/pileloop.h model/pileloop.inc)
set(KESTA_FLOOR_FILES_flexcap foundation/cap3d.h foundation/cap3d.cpp)
set(KESTA_FLOOR_FILES_run run/clrrun.cpp run/endrun.cpp run/endrun.h run/ikesta.cpp run/ikesta.h
  run/rundrv.cpp run/steps.h foundation/analys.cpp)

# kesta_floor_files(FLOOR VAR): the files of FLOOR (relative to the source
# tree), sorted.
function(kesta_floor_files floor var)
  set(moved)
  foreach(other IN LISTS KESTA_FLOORS)
    if(NOT other STREQUAL floor)
      list(APPEND moved ${KESTA_FLOOR_FILES_${other}})
    endif()
  endforeach()
  set(files ${KESTA_FLOOR_FILES_${floor}})
  # A configure run globs again when a folder changes; the include check,
  # which runs as a script, globs once.
  set(depends)
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set(depends CONFIGURE_DEPENDS)
  endif()
  foreach(dir IN LISTS KESTA_FLOOR_DIRS_${floor})
    file(GLOB found RELATIVE ${KESTA_SOURCE_ROOT} ${depends}
      ${KESTA_SOURCE_ROOT}/${dir}/*.h ${KESTA_SOURCE_ROOT}/${dir}/*.inc ${KESTA_SOURCE_ROOT}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  if(moved)
    list(REMOVE_ITEM files ${moved})
  endif()
  list(SORT files)
  set(${var} ${files} PARENT_SCOPE)
endfunction()
