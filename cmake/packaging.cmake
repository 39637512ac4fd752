# What an install adds to the programs, headers and CMake package: the manual pages, the
# completion of unionfind-forest, the license and the changelog; and the Debian package that
# CPack makes of it all (cpack -G DEB in the build folder).

# The manual pages and the changelog go in compressed, as Debian has them; man reads either.
find_program(UNIONFIND_GZIP gzip)
set(compressed ${CMAKE_CURRENT_BINARY_DIR}/compressed)
set(manuals ${PROJECT_SOURCE_DIR}/man/unionfind.1 ${PROJECT_SOURCE_DIR}/man/unionfind-forest.1)
if(UNIONFIND_GZIP)
  set(compressed_files "")
  foreach(source ${manuals} ${PROJECT_SOURCE_DIR}/packaging/changelog)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${compressed}/${name}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed}
      COMMAND ${UNIONFIND_GZIP} -9 -n -c ${source} > ${compressed}/${name}.gz
      DEPENDS ${source} COMMENT "Compressing ${name}")
    list(APPEND compressed_files ${compressed}/${name}.gz)
  endforeach()
  add_custom_target(unionfind_compressed ALL DEPENDS ${compressed_files})
  install(FILES ${compressed}/unionfind.1.gz ${compressed}/unionfind-forest.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${compressed}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  install(FILES ${manuals} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES packaging/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
install(FILES completion/unionfind-forest
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME unionfind)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "unionfind maintainers")
set(CPACK_PACKAGE_CONTACT "unionfind maintainers <maintainers@unionfind.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "union-find forest, its dialogue and its drawing")
set(CPACK_PACKAGE_DESCRIPTION
    "unionfind asks for a node count, wires that many nodes at random into a\n"
    "union-find (disjoint-set) forest, lists every node's parent, and answers\n"
    "which root a node's tree has, one node after another. unionfind-forest\n"
    "draws the forest that a run built: as text, as a Graphviz digraph, or as a\n"
    "self-contained web page. The forest itself comes as a C++17 header-only\n"
    "library with a CMake package.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # Depends from the programs' own libraries
# The completion of unionfind-forest's options works through bash-completion's loader.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS bash-completion)
include(CPack)
