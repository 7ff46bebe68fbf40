# Tests of the formula language; included after the calvex_compiler module.
orvex_test(dorvgo_lex_test CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/dorvgo_lex_test.cpp
  MODULES calvex_compiler)
orvex_test(dorvgo_parser_test CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/dorvgo_parser_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/compile_fixture.cpp
  MODULES calvex_compiler LINKS orvextesting_functions)
