# A library of one src/ folder: every .cpp of the folder (not of its subfolders), warnings as
# errors. A folder that has only headers becomes an interface library. Files named in POSIX
# are left out of the Windows build, files named in WINDOWS are built only there.
function(quillon_library name)
  cmake_parse_arguments(ARG "" "" "LINK;POSIX;WINDOWS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(WIN32)
    set(other_platform ${ARG_POSIX})
  else()
    set(other_platform ${ARG_WINDOWS})
  endif()
  list(TRANSFORM other_platform PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  if(other_platform)
    list(REMOVE_ITEM sources ${other_platform})
  endif()
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    quillon_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
  endif()
endfunction()

# A GoogleTest executable registered with CTest. FILE_MODES names (as a GoogleTest filter) the
# tests whose point is a file mode, which does not bind root: they get the label file-modes (in
# place of LABELS), and scripts/test.sh runs them as an unprivileged account when it runs as root.
# Windows has no file modes (its access lists are another matter), so there they are left out.
function(quillon_gtest name)
  cmake_parse_arguments(ARG "" "FILE_MODES" "SOURCES;LINK;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock GTest::gtest_main)
  # Shared test helpers are included as "support/...".
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  quillon_warnings(${name})
  # An empty property value would vanish from the list and shift the pairs: add labels only when given.
  set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if(NOT ARG_FILE_MODES)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${ARG_FILE_MODES}"
    PROPERTIES ${properties})
  if(WIN32)
    return()
  endif()
  # Only this label: a list of two would not survive into the discovered tests' properties.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${ARG_FILE_MODES}"
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS file-modes)
endfunction()

# A Qt Test executable registered with CTest, run on the offscreen platform.
function(quillon_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} Qt6::Test)
  quillon_static_plugins(${name})
  quillon_warnings(${name})
  if(WIN32)
    add_test(NAME ${name} COMMAND bash ${CMAKE_SOURCE_DIR}/cmake/wine-qtest.sh $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt (tests and benchmarks are grouped so).
function(quillon_add_subfolders)
  file(GLOB entries LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(entry ${entries})
    if(IS_DIRECTORY ${entry} AND EXISTS ${entry}/CMakeLists.txt)
      add_subdirectory(${entry})
    endif()
  endforeach()
endfunction()

# A Windows program's resources: the manifest, the icon (made from the PNG icons) and the
# version information, all from packaging/windows and the project's version.
function(quillon_windows_resources target description)
  set(windows ${CMAKE_SOURCE_DIR}/packaging/windows)
  set(icons ${CMAKE_SOURCE_DIR}/packaging/icons/hicolor)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources)
  set(pictures)
  foreach(size 16 24 32 48 64 128 256)
    list(APPEND pictures ${icons}/${size}x${size}/apps/quillon.png)
  endforeach()
  set(QUILLON_ICON ${out}/quillon.ico)
  add_custom_command(OUTPUT ${QUILLON_ICON}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND python3 ${windows}/make-ico.py ${QUILLON_ICON} ${pictures}
    DEPENDS ${windows}/make-ico.py ${pictures}
    COMMENT "Making the icon of ${target}")
  set(QUILLON_FILE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
  string(REPLACE "." "," QUILLON_VERSION_COMMAS ${QUILLON_FILE_VERSION})
  set(QUILLON_FILE_DESCRIPTION "${description}")
  set(QUILLON_INTERNAL_NAME ${target})
  set(QUILLON_MANIFEST ${out}/${target}.manifest)
  configure_file(${windows}/quillon.manifest ${QUILLON_MANIFEST} @ONLY)
  configure_file(${windows}/quillon.rc.in ${out}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${out}/${target}.rc ${QUILLON_ICON})
  set_source_files_properties(${out}/${target}.rc PROPERTIES OBJECT_DEPENDS
    "${QUILLON_ICON};${QUILLON_MANIFEST}")
endfunction()
