# Fails when a lower layer includes a higher one: apps -> game -> engine, and inside the engine the
# order of its folders (lowest first):
#   core · resources, prefs, tween, analytics, input · anim, ui, fx · physics, audio, render · rig, platform
# A folder includes only folders below it; where a lower one needs a service of a higher one it declares
# an interface that the higher one implements.
set(failures "")
foreach(pair "engine;game" "engine;apps" "engine;content" "game;apps" "game;content")
  list(GET pair 0 lower)
  list(GET pair 1 higher)
  file(GLOB_RECURSE files "${ROOT}/${lower}/*.h" "${ROOT}/${lower}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]${higher}/")
    if(lines)
      string(APPEND failures "${f}: ${lines}\n")
    endif()
  endforeach()
endforeach()

set(engine_levels
  "core=0" "resources=1" "prefs=1" "tween=1" "analytics=1" "input=1"
  "anim=2" "ui=2" "fx=2" "physics=3" "audio=3" "render=3" "rig=4" "platform=4")
# Includes that break the order today and are owed a mend, each by folder pair. Keep this list short;
# an entry goes when its interface is in place.
set(engine_known)
foreach(entry IN LISTS engine_levels)
  string(REPLACE "=" ";" kv "${entry}")
  list(GET kv 0 name)
  list(GET kv 1 level)
  set(level_${name} ${level})
endforeach()
foreach(entry IN LISTS engine_levels)
  string(REPLACE "=" ";" kv "${entry}")
  list(GET kv 0 from)
  file(GLOB files "${ROOT}/engine/${from}/*.h" "${ROOT}/engine/${from}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"engine/[a-z]+/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^.*\"engine/([a-z]+)/.*$" "\\1" to "${line}")
      if(to STREQUAL from OR NOT DEFINED level_${to})
        continue()
      endif()
      if(NOT level_${to} LESS level_${from})
        list(FIND engine_known "${from}>${to}" known)
        if(known EQUAL -1)
          string(APPEND failures "${f}: ${line} (engine/${from} is not above engine/${to})\n")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "layering violations:\n${failures}")
endif()
