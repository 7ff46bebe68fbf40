# Tests of the formula language; included after the calvex_compiler module.
orvex_test(dorvgo_lex_test CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/dorvgo_lex_test.cpp
  MODULES calvex_compiler)
# The parser names a member emit.
orvex_test(dorvgo_parser_test THREADS CORE NO_PCH SOURCES ${CMAKE_CURRENT_LIST_DIR}/dorvgo_parser_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/compile_fixture.cpp
  MODULES calvex_compiler LINKS orvextesting_functions)
orvex_test(symbol_table_test CORE NO_PCH SOURCES ${CMAKE_CURRENT_LIST_DIR}/symbol_table_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/compile_fixture.cpp
  MODULES calvex_compiler LINKS orvextesting_functions)
orvex_test(pcode_test CORE NO_PCH SOURCES ${CMAKE_CURRENT_LIST_DIR}/pcode_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/compile_fixture.cpp
  MODULES calvex_compiler LINKS orvextesting_functions)
