# Install rules and the Debian package (`make package`).
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(app_id io.github.ostrelog.Ostrelog)
set(pkg_dir ${CMAKE_SOURCE_DIR}/packaging)
set(gen_dir ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS ostrelog ostrelog-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The light ostrelog-tool runs this one for the commands it does not hold.
install(TARGETS ostrelog-tool-full RUNTIME DESTINATION ${OSTRELOG_FULL_TOOL_DIR})
# Hamlib's calls, opened by both programs when a Hamlib radio or rotator is first needed.
install(TARGETS ostrelog-hamlib LIBRARY DESTINATION ${OSTRELOG_FULL_TOOL_DIR})
# Qt Multimedia's and ALSA's calls, opened by the program at the first sound.
install(TARGETS ostrelog-audio LIBRARY DESTINATION ${OSTRELOG_FULL_TOOL_DIR})
# Platform::installDataFolder finds these beside bin/.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ostrelog)
install(FILES ${pkg_dir}/${app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg_dir}/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${pkg_dir}/ostrelog.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# PNG icons are drawn from the SVG at build time.
find_program(OSTRELOG_RSVG rsvg-convert REQUIRED)
set(png_icons "")
foreach(size 16 32 48 64 128 256)
  set(png ${gen_dir}/icons/${size}/ostrelog.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gen_dir}/icons/${size}
    COMMAND ${OSTRELOG_RSVG} -w ${size} -h ${size} -o ${png} ${pkg_dir}/ostrelog.svg
    DEPENDS ${pkg_dir}/ostrelog.svg VERBATIM)
  list(APPEND png_icons ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The tool's manual is written from its --help at every build of the tool; both manuals and
# the changelog are gzipped without a time stamp so the package is reproducible.
set(tool_man ${gen_dir}/ostrelog-tool.1)
add_custom_command(OUTPUT ${tool_man}.gz ${gen_dir}/ostrelog.1.gz ${gen_dir}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:ostrelog-tool> -DOUTPUT=${tool_man}
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  COMMAND gzip -9nf ${tool_man}
  COMMAND sh -c "gzip -9nc '${pkg_dir}/ostrelog.1' > '${gen_dir}/ostrelog.1.gz'"
  COMMAND sh -c "gzip -9nc '${pkg_dir}/changelog' > '${gen_dir}/changelog.gz'"
  DEPENDS ostrelog-tool ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake ${pkg_dir}/ostrelog.1
          ${pkg_dir}/changelog ostrelog-tool-full
  WORKING_DIRECTORY ${gen_dir} VERBATIM)
add_custom_target(ostrelog_docs ALL DEPENDS ${tool_man}.gz ${png_icons})
install(FILES ${tool_man}.gz ${gen_dir}/ostrelog.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${pkg_dir}/copyright ${gen_dir}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ostrelog)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ostrelog)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "The Ostrelog developers <ostrelog@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "contest logger for the VHF, UHF and microwave bands")
# CPack puts the summary first and indents these lines; an empty line parts the paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Ostrelog logs amateur-radio contests from 50 MHz to 248 GHz. While a QSO is
typed it shows dupes, distance and beam heading, and new locator squares and
countries. It drives the radio by CAT, the CW and voice keyers, takes spots
from a DX cluster onto a band map, shares one log with a team on the LAN, and
exports EDI and ADIF with a contest report and statistics.

The package also holds ostrelog-tool, which does the same work on contest
files from the shell and from scripts.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# cty.dat and MASTER.SCP for the country table and the call library.
set(CPACK_DEBIAN_PACKAGE_DEPENDS hamradio-files)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
