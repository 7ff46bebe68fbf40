# Project-wide helpers: every folder's CMakeLists.txt calls these instead of
# repeating export defines, visibility, output folders and test set-up.
include_guard(GLOBAL)

# A test program's time limit in seconds: only a guard against a hang, so
# wide enough for a loaded machine with few cores.
set(ORVEX_TEST_TIMEOUT 900 CACHE STRING "Time limit of one test program in seconds")

# orvex_module(<name> [EXPORT <define>] SOURCES ... [LINKS ...] [MODULES ...] [NO_PCH])
# One subsystem folder as an object library. MODULES names object libraries
# of lower subsystems whose objects the final binary needs too. NO_PCH: no
# precompiled Qt headers (cmake/OrvexPch.cmake).
function(orvex_module name)
  cmake_parse_arguments(A "NO_PCH" "EXPORT" "SOURCES;LINKS;MODULES" ${ARGN})
  add_library(${name} OBJECT ${A_SOURCES})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON ORVEX_NO_PCH ${A_NO_PCH})
  if(A_EXPORT)
    target_compile_definitions(${name} PRIVATE ${A_EXPORT})
  endif()
  target_link_libraries(${name} PUBLIC ${A_LINKS} ${A_MODULES})
  set_property(TARGET ${name} PROPERTY ORVEX_MODULES ${A_MODULES})
endfunction()

# The module itself and every module it names, transitively, lowest last.
function(orvex_module_closure out)
  set(seen "")
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo m)
    if(NOT m IN_LIST seen)
      list(APPEND seen ${m})
      get_property(deps TARGET ${m} PROPERTY ORVEX_MODULES)
      list(APPEND todo ${deps})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(orvex_link_modules target)
  orvex_module_closure(all ${ARGN})
  # A directly linked object library contributes its objects.
  target_link_libraries(${target} PRIVATE ${all})
endfunction()

# orvex_deliverable(<name> SHARED|EXTERN|PLUGIN MODULES ... [LINKS ...])
# SHARED: lib<name>.so in bin/; PLUGIN: a run-time loaded lib<name>.so in bin/;
# EXTERN: a formula function plug-in in bin/extern/.
function(orvex_deliverable name)
  cmake_parse_arguments(A "SHARED;EXTERN;PLUGIN" "" "MODULES;LINKS" ${ARGN})
  if(A_SHARED)
    add_library(${name} SHARED)
  else()
    add_library(${name} MODULE)
  endif()
  orvex_link_modules(${name} ${A_MODULES})
  target_link_libraries(${name} PRIVATE ${A_LINKS})
  add_dependencies(thread_tests ${name})  # make tsan builds every library
  if(A_EXTERN)
    set_target_properties(${name} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${ORVEX_BIN_DIR}/extern
      BUILD_RPATH "$ORIGIN/.." INSTALL_RPATH "$ORIGIN/..")
  else()
    set_target_properties(${name} PROPERTIES
      BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN")
  endif()
endfunction()

# orvex_program(<name> MODULES ... [LINKS ...]): a program in bin/.
function(orvex_program name)
  cmake_parse_arguments(A "" "" "SOURCES;MODULES;LINKS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  orvex_link_modules(${name} ${A_MODULES})
  target_link_libraries(${name} PRIVATE ${A_LINKS})
  set_target_properties(${name} PROPERTIES BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN")
endfunction()

# Test code itself is built unoptimised and, in the sanitizer build, under
# AddressSanitizer alone: the libraries it tests keep -O1 and both
# sanitizers. Test sources take three to four times less to compile so.
function(orvex_test_compile_flags target)
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(${target} PRIVATE -O0)
  endif()
  if(ORVEX_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=undefined)
  endif()
endfunction()

# orvex_test(<name> SOURCES ... [MODULES ...] [LINKS ...] [CORE] [WEB] [THREADS] [NO_PCH]
#            [SHARDS <n>])
# A GoogleTest program in tests/, run by CTest. SHARDS: CTest runs it as n
# tests <name>/1 ... <name>/n, each a GoogleTest shard with a home folder of
# its own, so a long program's tests run side by side. The main creates a
# QApplication on the offscreen platform (QCoreApplication with CORE).
# With -DORVEX_PCH=ON its sources get the precompiled Qt and GoogleTest
# headers (cmake/OrvexPch.cmake) unless NO_PCH: for code that is no Qt code
# and names something emit, slots, signals or foreach, which Qt defines away.
# WEB: web pages on Qt WebEngine; runs under its own Xvfb, Chromium's
# sandbox off (only here, in the tests' environment).
# THREADS: the program runs code on several threads; label threads, built
# and run by make tsan (target thread_tests).
function(orvex_test name)
  cmake_parse_arguments(A "CORE;WEB;THREADS;NO_PCH" "TIMEOUT;SHARDS" "SOURCES;MODULES;LINKS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  orvex_link_modules(${name} ${A_MODULES})
  if(A_SOURCES MATCHES "context_fixture\\.cpp")
    set_property(GLOBAL APPEND PROPERTY ORVEX_CONTEXT_FIXTURE_TESTS ${name})
  endif()
  if(A_CORE)
    target_link_libraries(${name} PRIVATE orvextesting_coremain)
  else()
    target_link_libraries(${name} PRIVATE orvextesting_main)
  endif()
  target_link_libraries(${name} PRIVATE orvextesting ${A_LINKS})
  orvex_test_compile_flags(${name})
  if(A_NO_PCH)
    set_target_properties(${name} PROPERTIES ORVEX_NO_PCH ON)
  elseif(ORVEX_PCH)
    target_precompile_headers(${name} REUSE_FROM orvex_pch_tests)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ORVEX_TEST_DIR})
  if(ORVEX_UNITY_TESTS)
    # The test files of one program compiled a few at a time in one unit:
    # the Qt and GoogleTest headers are then read once per batch.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
    # GCC takes an included test file's fixture in an anonymous namespace
    # for a header's.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    foreach(s ${A_SOURCES})
      get_filename_component(path ${s} ABSOLUTE)
      file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${path})
      if(path IN_LIST ORVEX_UNITY_ALONE)
        set_source_files_properties(${s} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
  if(ORVEX_TSAN)
    # Its stand-ins of Qt's and NNG's entry points (testing/tsan_*.cpp)
    # serve the libraries and plug-ins too.
    target_link_libraries(${name} PRIVATE orvextesting_tsan)
    set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
  endif()
  set(platform "QT_QPA_PLATFORM=offscreen")
  set(command ${name})
  if(A_WEB)
    set(command xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" $<TARGET_FILE:${name}>)
    set(platform "QT_QPA_PLATFORM=xcb;QT_XCB_GL_INTEGRATION=none;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu")
    if(ORVEX_TSAN)
      # Shared-memory images come as descriptors from the X server and Qt
      # closes them unseen by ThreadSanitizer; a socket later given the same
      # number would look like a race.
      string(APPEND platform ";QT_XCB_NO_MITSHM=1")
    endif()
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT ${ORVEX_TEST_TIMEOUT})
  endif()
  if(ORVEX_TSAN)
    math(EXPR A_TIMEOUT "${A_TIMEOUT} * 4")  # ThreadSanitizer runs several times slower
  endif()
  set(cost 0)
  list(FIND ORVEX_LONG_TESTS ${name} at)
  if(at GREATER_EQUAL 0)
    math(EXPR at "${at} + 1")
    list(GET ORVEX_LONG_TESTS ${at} cost)
  endif()
  if(NOT A_SHARDS)
    set(A_SHARDS 1)
  endif()
  math(EXPR cost "${cost} / ${A_SHARDS}")
  set(tests "")
  foreach(shard RANGE 1 ${A_SHARDS})
    if(A_SHARDS EQUAL 1)
      set(test ${name})
      set(sharding "")
    else()
      set(test ${name}/${shard})
      math(EXPR index "${shard} - 1")
      set(sharding ";GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=${index}")
    endif()
    list(APPEND tests ${test})
    add_test(NAME ${test} COMMAND ${command})
    # Each program (each shard) has a home folder of its own: tests that
    # write the user's settings (the interface language, say) never reach
    # another program running beside them, nor the user's real home.
    string(REPLACE "/" "_" home ${test})
    set_tests_properties(${test} PROPERTIES TIMEOUT ${A_TIMEOUT} ENVIRONMENT
      "${platform};ORVEX_HOME=${ORVEX_TEST_DIR}/home/${home};ORVEX_APPDIR=${ORVEX_BIN_DIR};ASAN_OPTIONS=${ORVEX_ASAN_OPTIONS};LSAN_OPTIONS=${ORVEX_LSAN_OPTIONS};UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;TSAN_OPTIONS=${ORVEX_TSAN_OPTIONS}${sharding}")
    if(NOT ORVEX_TSAN)
      # make test counts five slots per core: a program that computes takes
      # three, a flow (which waits on the program it drives) one.
      set_tests_properties(${test} PROPERTIES PROCESSORS 3)
    endif()
    if(cost GREATER 0)
      set_tests_properties(${test} PROPERTIES COST ${cost})
    endif()
    if(A_THREADS)
      set_tests_properties(${test} PROPERTIES LABELS threads)
    endif()
  endforeach()
  set_property(TARGET ${name} PROPERTY ORVEX_TESTS ${tests})
  if(A_THREADS)
    add_dependencies(thread_tests ${name})
  endif()
endfunction()

# orvex_e2e_test(<name> SOURCES ... [LINKS ...] [SHARDS <n>]): flows of the running
# program on virtual desktops (testing/host_flow.h), CTest label e2e. The
# program and everything its application folder ships are built first.
function(orvex_e2e_test name)
  cmake_parse_arguments(A "" "SHARDS" "SOURCES;LINKS" ${ARGN})
  math(EXPR timeout "${ORVEX_TEST_TIMEOUT} * 2")
  orvex_test(${name} CORE TIMEOUT ${timeout} SHARDS ${A_SHARDS} SOURCES ${A_SOURCES}
    LINKS orvextesting_desktop ${A_LINKS})
  add_dependencies(${name} host quoteserver installation_data product_info skin_packages)
  # Flows wait on the program more than they compute: they start before the
  # unit programs (the longest carry their own COST).
  get_target_property(tests ${name} ORVEX_TESTS)
  foreach(test ${tests})
    set_tests_properties(${test} PROPERTIES LABELS e2e PROCESSORS 1)
    get_test_property(${test} COST cost)
    if(NOT cost)
      set_tests_properties(${test} PROPERTIES COST 100)
    endif()
  endforeach()
endfunction()

# orvex_bench(<name> SOURCES ... [MODULES ...] [LINKS ...]): bench/<name>.
function(orvex_bench name)
  if(NOT ORVEX_BENCH)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;MODULES;LINKS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  orvex_link_modules(${name} ${A_MODULES})
  target_link_libraries(${name} PRIVATE orvexbench benchmark::benchmark ${A_LINKS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ORVEX_BENCH_DIR})
  if(NOT TARGET benchmarks)
    add_custom_target(benchmarks)
  endif()
  add_dependencies(benchmarks ${name})
endfunction()

# orvex_fuzz(<name> SOURCES ... [MODULES ...] [LINKS ...]): a libFuzzer target
# in fuzz/, built only by `make fuzz` (ORVEX_FUZZ, with clang); target fuzzers.
function(orvex_fuzz name)
  if(NOT ORVEX_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;MODULES;LINKS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  orvex_link_modules(${name} ${A_MODULES})
  target_link_libraries(${name} PRIVATE ${A_LINKS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  if(NOT TARGET fuzzers)
    add_custom_target(fuzzers)
  endif()
  add_dependencies(fuzzers ${name})
endfunction()

# orvex_translation(<name> <out-var> [<more> ...]): compiles
# translations/<name>_en_US.ts (and translations/<more>_en_US.ts) of the
# calling folder with lrelease into one catalogue embedded as
# ":/QM/en_US/<name>.qm"; where translations/<name>_zh_TW.ts exists too, the
# same for traditional Chinese as ":/QM/zh_TW/<name>.qm". With TRADITIONAL
# the traditional catalogue is made at build time from the source texts of
# the en_US files (scripts/make-traditional-ts, OpenCC's s2t). <out-var>
# receives the generated sources to add to the module.
function(orvex_translation name out)
  cmake_parse_arguments(T "TRADITIONAL" "" "" ${ARGN})
  find_program(ORVEX_LRELEASE lrelease HINTS /usr/lib/qt5/bin NO_DEFAULT_PATH REQUIRED)
  set(sources)
  foreach(lang en_US zh_TW)
    set(ts)
    foreach(base ${name} ${T_UNPARSED_ARGUMENTS})
      set(source_ts ${CMAKE_CURRENT_SOURCE_DIR}/translations/${base}_en_US.ts)
      if(lang STREQUAL "zh_TW" AND T_TRADITIONAL)
        set(made ${CMAKE_CURRENT_BINARY_DIR}/translations/${base}_zh_TW.ts)
        add_custom_command(OUTPUT ${made}
          COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/translations
          COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/make-traditional-ts ${source_ts} ${made}
          DEPENDS ${source_ts} ${CMAKE_SOURCE_DIR}/scripts/make-traditional-ts VERBATIM)
        list(APPEND ts ${made})
      elseif(lang STREQUAL "en_US" OR EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/translations/${base}_${lang}.ts)
        list(APPEND ts ${CMAKE_CURRENT_SOURCE_DIR}/translations/${base}_${lang}.ts)
      endif()
    endforeach()
    if(NOT ts)
      continue()
    endif()
    set(rcname ${name})
    if(NOT lang STREQUAL "en_US")
      set(rcname ${name}_${lang})
    endif()
    set(qm ${CMAKE_CURRENT_BINARY_DIR}/${rcname}.qm)
    set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${rcname}.qrc)
    set(rcc ${CMAKE_CURRENT_BINARY_DIR}/qrc_${rcname}.cpp)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${ORVEX_LRELEASE} -silent ${ts} -qm ${qm}
      DEPENDS ${ts} VERBATIM)
    file(GENERATE OUTPUT ${qrc} CONTENT
      "<RCC><qresource prefix=\"/QM/${lang}\"><file alias=\"${name}.qm\">${qm}</file></qresource></RCC>\n")
    add_custom_command(OUTPUT ${rcc}
      COMMAND Qt5::rcc -name ${rcname} ${qrc} -o ${rcc}
      DEPENDS ${qm} ${qrc} VERBATIM)
    set_source_files_properties(${rcc} PROPERTIES SKIP_AUTOMOC ON SKIP_AUTOUIC ON)
    list(APPEND sources ${rcc})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
