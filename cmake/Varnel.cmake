# Helpers shared by every subsystem's CMakeLists.

# varnel_offscreen_platform(<variable> <WxH>)
# Sets <variable> to a QT_QPA_PLATFORM value for an offscreen screen of that size, with window
# frames, from a configuration file written into the build folder.
function(varnel_offscreen_platform variable screen)
  string(REPLACE "x" ";" extent ${screen})
  list(GET extent 0 width)
  list(GET extent 1 height)
  set(config ${CMAKE_CURRENT_BINARY_DIR}/offscreen-${screen}.json)
  file(WRITE ${config} "{\"windowFrameMargins\": true, \"screens\": [{\"name\": \"${screen}\", \"x\": 0, \"y\": 0, \"width\": ${width}, \"height\": ${height}, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n")
  set(${variable} "offscreen:configfile=${config}" PARENT_SCOPE)
endfunction()

# varnel_add_gtest(NAME <target> SOURCES <files...> LIBS <libs...> [QT] [LOCALES <gtest filter>]
#                  [SCREEN <WxH>] [SCREENS <WxH...>])
# One GoogleTest binary registered with CTest. QT: the test main creates a QApplication
# (offscreen) in a test environment. LOCALES: the tests matching the filter run again under
# de_DE.UTF-8 and tr_TR.UTF-8, with the process locale taken from the environment. SCREEN: the
# offscreen screen's size for the tests' own run (the offscreen platform's 800x600 without it).
# SCREENS: all tests run again on an offscreen screen of each size.
function(varnel_add_gtest)
  if(NOT VARNEL_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "QT" "NAME;LOCALES;TIMEOUT;SCREEN" "SOURCES;LIBS;SCREENS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_QT)
    target_link_libraries(${T_NAME} PRIVATE varnel_gtest_main_qt)
  else()
    target_link_libraries(${T_NAME} PRIVATE varnel_gtest_main)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest)
  target_compile_definitions(${T_NAME} PRIVATE
    VARNEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VARNEL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(platform offscreen)
  if(T_SCREEN)
    varnel_offscreen_platform(platform ${T_SCREEN})
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "QT_QPA_PLATFORM=${platform};LC_ALL=C.UTF-8")
  # The same tests again on offscreen screens of other sizes ("1366x768"), named <test>.<size>.
  foreach(screen ${T_SCREENS})
    varnel_offscreen_platform(config ${screen})
    gtest_discover_tests(${T_NAME}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 120
      TEST_SUFFIX .${screen}
      PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "QT_QPA_PLATFORM=${config};LC_ALL=C.UTF-8")
  endforeach()
  if(T_LOCALES)
    foreach(loc de_DE.UTF-8 tr_TR.UTF-8)
      add_test(NAME ${T_NAME}.locale.${loc}
        COMMAND ${T_NAME} --gtest_filter=${T_LOCALES})
      # A rerun of many tests: a limit that only a hang reaches, on a busy machine too.
      set_tests_properties(${T_NAME}.locale.${loc} PROPERTIES
        TIMEOUT 1200
        ENVIRONMENT "QT_QPA_PLATFORM=${platform};LC_ALL=${loc};LANG=${loc};VARNEL_EXPECT_LOCALE=${loc}")
    endforeach()
  endif()
endfunction()

# varnel_add_benchmark(NAME <target> SOURCES <files...> LIBS <libs...>)
# A benchmark program under bench/; built only with VARNEL_BENCH in a Release build.
function(varnel_add_benchmark)
  if(NOT VARNEL_BENCH)
    return()
  endif()
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS})
  set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()

# Outside reference tools for comparison tests, one list: "name:program:Debian package[:Python module]".
# Tests ask for a tool by name with VARNEL_REQUIRE_TOOL (platform/testing/ReferenceTool.h), which
# looks for it on PATH when the test runs: a missing tool fails the test when CI is set in the
# environment, naming the package, and skips it elsewhere.
set(VARNEL_REFERENCE_TOOLS
  "cct:cct:proj-bin"
  "cs2cs:cs2cs:proj-bin"
  "CartConvert:CartConvert:geographiclib-tools"
  "GeodSolve:GeodSolve:geographiclib-tools"
  "unrtf:unrtf:unrtf"
  "str2str:str2str:rtklib"
  "socat:socat:socat"
  "ogrinfo:ogrinfo:gdal-bin"
  "python3:/usr/bin/python3:python3"
  "ezdxf:/usr/bin/python3:python3-ezdxf:ezdxf"
  "numpy:/usr/bin/python3:python3-numpy:numpy")
foreach(entry ${VARNEL_REFERENCE_TOOLS})
  string(REPLACE ":" ";" fields "${entry}")
  list(GET fields 1 program)
  list(GET fields 2 package)
  find_program(VARNEL_TOOL_${program} NAMES ${program})
  if(NOT VARNEL_TOOL_${program})
    message(STATUS "Reference tool ${program} not found (Debian package ${package}): its tests skip, or fail in CI")
  endif()
endforeach()
string(REPLACE ";" "," VARNEL_REFERENCE_TOOLS_TEXT "${VARNEL_REFERENCE_TOOLS}")

# GeographicLib for comparison tests (Debian package libgeographiclib-dev). Sets
# VARNEL_GEOGRAPHICLIB_INCLUDE_DIR and VARNEL_GEOGRAPHICLIB_LIBRARY; missing, its tests are not built,
# and in CI that stops the configuration.
find_path(VARNEL_GEOGRAPHICLIB_INCLUDE_DIR GeographicLib/Geodesic.hpp)
find_library(VARNEL_GEOGRAPHICLIB_LIBRARY NAMES GeographicLib Geographic)
if(VARNEL_GEOGRAPHICLIB_INCLUDE_DIR AND VARNEL_GEOGRAPHICLIB_LIBRARY)
  set(VARNEL_HAVE_GEOGRAPHICLIB ON)
elseif(VARNEL_TESTS AND DEFINED ENV{CI} AND NOT "$ENV{CI}" MATCHES "^(|false|0)$")
  message(FATAL_ERROR "GeographicLib is missing for the comparison tests: install the Debian package libgeographiclib-dev")
else()
  set(VARNEL_HAVE_GEOGRAPHICLIB OFF)
  message(STATUS "GeographicLib not found (Debian package libgeographiclib-dev): its comparison tests are not built")
endif()
