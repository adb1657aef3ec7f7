# Install rules and packages: cmake --install puts the executables in bin/, the content in
# share/gempaint/ (where they find it, relative to themselves), the desktop entry, its icons
# and the man pages; cpack -G DEB or -G TGZ packs the same tree.
include(GNUInstallDirs)
set(GEMPAINT_APP_ID com.brightpebble.gempaint)

install(TARGETS gempaint gempaint-board RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/gempaint)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${GEMPAINT_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/packaging/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The man pages are made from the executables' own --help text once they are built.
find_program(GEMPAINT_PYTHON3 python3)
if(GEMPAINT_PYTHON3 AND NOT GEMPAINT_SANITIZE AND NOT CMAKE_CROSSCOMPILING)
  set(man_dir ${PROJECT_BINARY_DIR}/man)
  set(man_pages)
  foreach(page "gempaint|6|paint gem art for your customers, one colour at a time"
               "gempaint-board|1|prepare and check the game's gem-art boards")
    string(REPLACE "|" ";" page "${page}")
    list(GET page 0 program)
    list(GET page 1 section)
    list(GET page 2 summary)
    set(page_file ${man_dir}/${program}.${section})
    add_custom_command(OUTPUT ${page_file}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
      COMMAND ${GEMPAINT_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/make_man_page.py
              $<TARGET_FILE:${program}> ${section} "${summary}" -o ${page_file}
      COMMAND gzip -9nf ${page_file}
      DEPENDS ${program} ${PROJECT_SOURCE_DIR}/tools/make_man_page.py
      COMMENT "Man page ${program}(${section}) from its --help" VERBATIM)
    install(FILES ${page_file}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
    list(APPEND man_pages ${page_file}.gz)
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${man_pages})
endif()

# Packages. The .deb's Depends come from the libraries the executables link (dpkg-shlibdeps),
# with what they open at run time besides: EGL and libGL (libepoxy loads them and stops
# without libGL), Mesa's drivers, libcurl (opened by the first web request), the font.
set(CPACK_PACKAGE_NAME gempaint)
set(CPACK_PACKAGE_VENDOR "Bright Pebble")
set(CPACK_PACKAGE_CONTACT "Bright Pebble games <games@brightpebble.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual 3D gem-painting game")
set(CPACK_PACKAGE_DESCRIPTION
    "A customer asks for a gem art on a product; pick a colour on the palette and drag the stick over the board of numbered cubes to place a gem on every waiting block of that colour. The finished art goes on a phone, bag, book or keychain and into the gallery.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME gempaint-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libegl1, libegl-mesa0, libgl1, libgl1-mesa-dri, libcurl4, fonts-dejavu-core")
include(CPack)
