# Precompiled headers (ORVEX_PCH). Most of a translation unit's compile
# time here is spent reading Qt's headers, so each target reuses one of three
# precompiled sets (cmake/pch/), made once per build:
#   orvex_pch_tests    GoogleTest and Qt Core/Gui/Widgets/Network/Test, for
#                      the test programs (their flags: orvex_test_compile_flags)
#   orvex_pch_widgets  Qt Core/Gui/Widgets, for targets that use Widgets
#   orvex_pch_core     Qt Core, for targets that use Core only
# A precompiled header is only used by a unit with the same optimisation
# and position-independence and with at least the macros it was made with;
# GCC warns (-Winvalid-pch) and reads the headers instead otherwise.
# A target whose code is no Qt code and names something emit, slots,
# signals or foreach (Qt defines them away) sets ORVEX_NO_PCH.
include_guard(GLOBAL)

function(orvex_pch_donor name header)
  add_library(${name} OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch/pch.cpp)
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON ORVEX_NO_PCH ON)
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_precompile_headers(${name} PRIVATE ${CMAKE_SOURCE_DIR}/${header})
endfunction()

function(orvex_pch_donors)
  if(NOT ORVEX_PCH)
    return()
  endif()
  orvex_pch_donor(orvex_pch_core cmake/pch/core.h Qt5::Core)
  orvex_pch_donor(orvex_pch_widgets cmake/pch/widgets.h Qt5::Core Qt5::Gui Qt5::Widgets)
  # The test programs' definitions exactly: those of orvextesting's links.
  orvex_pch_donor(orvex_pch_tests cmake/pch/tests.h GTest::gtest GTest::gmock Qt5::Core Qt5::Gui
    Qt5::Widgets Qt5::Network Qt5::Test)
  orvex_test_compile_flags(orvex_pch_tests)
endfunction()

# Whether `target` gets the compile usage of `wanted`: linked by the target
# itself, or publicly by what it links (a dependency's private and
# link-only links give no compile usage).
function(orvex_links_to target wanted out)
  set(found OFF)
  set(seen "")
  set(todo ${target})
  while(todo AND NOT found)
    list(POP_FRONT todo t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    if(t STREQUAL wanted)
      set(found ON)
      break()
    endif()
    set(links "")
    if(t STREQUAL target)
      get_target_property(direct ${t} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND links ${iface})
    endif()
    foreach(l ${links})
      if(NOT l MATCHES "^\\$<")
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(orvex_targets_in dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    orvex_targets_in(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Every C++ target of the build that has no precompiled header yet gets the
# set that fits the Qt it uses (called once, at the end of the top level).
function(orvex_apply_pch)
  if(NOT ORVEX_PCH)
    return()
  endif()
  orvex_targets_in(${CMAKE_SOURCE_DIR} targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(OBJECT_LIBRARY|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(skip ${t} ORVEX_NO_PCH)
    get_target_property(own ${t} PRECOMPILE_HEADERS_REUSE_FROM)
    if(skip OR own)
      continue()
    endif()
    orvex_links_to(${t} Qt5::Widgets widgets)
    orvex_links_to(${t} Qt5::Core core)
    if(widgets)
      target_precompile_headers(${t} REUSE_FROM orvex_pch_widgets)
    elseif(core)
      target_precompile_headers(${t} REUSE_FROM orvex_pch_core)
    endif()
  endforeach()
endfunction()
