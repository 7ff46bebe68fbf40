# The formula language: generated scanner and parser plus the symbol table
# and P-code sources. Included by this folder's CMakeLists.txt.
find_package(FLEX REQUIRED)
find_package(BISON REQUIRED)

set(_lang_gen ${CMAKE_CURRENT_BINARY_DIR})
# The generated token header is included by name.
include_directories(${_lang_gen})
BISON_TARGET(dorvgo_grammar ${CMAKE_CURRENT_LIST_DIR}/dorvgo_grammar.y ${_lang_gen}/dorvgo_grammar.cpp
  DEFINES_FILE ${_lang_gen}/dorvgo_grammar.hpp COMPILE_FLAGS "-Wall")
FLEX_TARGET(dorvgo_scanner ${CMAKE_CURRENT_LIST_DIR}/dorvgo_scanner.l ${_lang_gen}/dorvgo_scanner.cpp)
ADD_FLEX_BISON_DEPENDENCY(dorvgo_scanner dorvgo_grammar)

set(CALVEX_LANGUAGE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/dorvgo_lex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dorvgo_parser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/symbol_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/symbol_checks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pcode_builder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/code_rewrite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/grammar_actions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/expression_actions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/draw_values.cpp
  ${CMAKE_CURRENT_LIST_DIR}/color_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/code_helpers.cpp
  ${BISON_dorvgo_grammar_OUTPUTS}
  ${FLEX_dorvgo_scanner_OUTPUTS})

set_source_files_properties(${BISON_dorvgo_grammar_OUTPUTS} ${FLEX_dorvgo_scanner_OUTPUTS}
  PROPERTIES COMPILE_OPTIONS "-Wno-sign-compare;-Wno-unused-function;-Wno-implicit-fallthrough")
