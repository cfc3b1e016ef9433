# The installed game, as a player gets it: installs the build into a fresh prefix (MODE=install) or
# makes the Debian package and unpacks it (MODE=deb), then starts the installed program headless from
# an unrelated working directory and plays a level with the built-in player.
#   cmake -DBUILD=<build dir> -DWORK=<scratch dir> -DMODE=install|deb -P CheckInstall.cmake
foreach(var BUILD WORK MODE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckInstall: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere ${WORK}/empty)

if(MODE STREQUAL "install")
  set(ROOT ${WORK}/prefix)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${ROOT}
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${rc}): ${err}")
  endif()
elseif(MODE STREQUAL "deb")
  execute_process(COMMAND cpack -G DEB --config ${BUILD}/CPackConfig.cmake -B ${WORK}/package
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(GLOB debs ${WORK}/package/*.deb)
  list(LENGTH debs count)
  if(NOT rc EQUAL 0 OR NOT count EQUAL 1)
    message(FATAL_ERROR "cpack -G DEB failed (${rc}, ${count} packages): ${out}${err}")
  endif()
  execute_process(COMMAND dpkg-deb -f ${debs} Package Depends Section
    RESULT_VARIABLE rc OUTPUT_VARIABLE fields)
  # The libraries it links come as dependencies; so do the GL libraries libepoxy opens by name and the
  # fonts the game asks fontconfig for.
  foreach(needed "Package: colossus" "Section: games" "libsdl2-2.0-0" "libsdl2-mixer" "libbullet"
                 "libsqlite3-0" "libepoxy0" "libfontconfig" "libgl1" "libgles2" "fonts-dejavu-core")
    string(FIND "${fields}" "${needed}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the package's control fields lack '${needed}':\n${fields}")
    endif()
  endforeach()
  set(ROOT ${WORK}/unpacked/usr)
  execute_process(COMMAND dpkg-deb -x ${debs} ${WORK}/unpacked RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x failed (${rc})")
  endif()
else()
  message(FATAL_ERROR "CheckInstall: MODE must be install or deb, not '${MODE}'")
endif()

foreach(file bin/colossus share/colossus/Scenes/Application.scene share/colossus/GameSetting.json
             share/applications/colossus.desktop share/icons/hicolor/256x256/apps/colossus.png)
  if(NOT EXISTS ${ROOT}/${file})
    message(FATAL_ERROR "the installed tree lacks ${file}")
  endif()
endforeach()

# The launcher entry starts the program by name with the installed icon.
file(READ ${ROOT}/share/applications/colossus.desktop desktop)
foreach(line "[Desktop Entry]" "Type=Application" "Exec=colossus" "Icon=colossus")
  string(FIND "${desktop}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "colossus.desktop lacks '${line}'")
  endif()
endforeach()

# The icon is a 256 x 256 PNG: the signature, then the IHDR chunk's width and height.
file(READ ${ROOT}/share/icons/hicolor/256x256/apps/colossus.png head LIMIT 24 HEX)
if(NOT head STREQUAL "89504e470d0a1a0a0000000d494844520000010000000100")
  message(FATAL_ERROR "the icon is not a 256x256 PNG (starts ${head})")
endif()

# Played from another folder: the program finds its resources beside itself.
execute_process(
  COMMAND ${ROOT}/bin/colossus --headless --autoplay --levels 1 --seed 11 --data-dir ${WORK}/data
          --report ${WORK}/report.jsonl
  WORKING_DIRECTORY ${WORK}/elsewhere
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed program failed (${rc}):\n${out}${err}")
endif()
file(STRINGS ${WORK}/report.jsonl results REGEX "\"result\":\"(win|lose)\"")
list(LENGTH results played)
if(NOT played EQUAL 1)
  message(FATAL_ERROR "the installed program played ${played} levels, not 1:\n${out}${err}")
endif()

# --resources still decides: an empty folder is an unsound installation (status 1, naming it).
execute_process(
  COMMAND ${ROOT}/bin/colossus --headless --frames 5 --data-dir ${WORK}/data2 --resources ${WORK}/empty
  WORKING_DIRECTORY ${WORK}/elsewhere
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${err}" "${WORK}/empty" named)
if(NOT rc EQUAL 1 OR named EQUAL -1)
  message(FATAL_ERROR "--resources did not override the installed resources (${rc}):\n${out}${err}")
endif()

file(REMOVE_RECURSE ${WORK})
