# vesk_order_startup_functions(<target> <list file> <link options...>)
#
# Places the functions named in <list file> (one symbol per line, "#" starts a comment) side by
# side at the head of <target>'s text, in the list's order. A start runs a few thousand small
# functions from all over the code image, and the kernel maps a file's pages in blocks around
# each page touched: scattered, they keep most of the text resident; together, a fraction of it.
#
# The link takes GNU ld's own script for a shared library linked with <link options> (the ones
# that choose among its scripts, such as -z options) with the list added at the head of .text:
# the functions stay in .text, where debuggers and profilers look for code. Needs every
# function in a section of its own (-ffunction-sections); a name the image does not have is
# ignored. GNU toolchain on Linux only; elsewhere the list is not used.
function(vesk_order_startup_functions target list_file)
  if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
     OR VESK_SANITIZE)
    return()
  endif()
  execute_process(
    COMMAND ${CMAKE_CXX_COMPILER} -shared -nostdlib -Wl,--verbose ${ARGN}
            -o ${CMAKE_CURRENT_BINARY_DIR}/${target}_script_probe.so
    OUTPUT_VARIABLE verbose RESULT_VARIABLE failed ERROR_QUIET)
  # The script is printed between two rules of "=" signs.
  string(REGEX MATCH "\n=+\n(.*)\n=+\n" script "${verbose}")
  set(script "${CMAKE_MATCH_1}")
  set(opening "\n  .text           :\n  {\n")
  string(FIND "${script}" "${opening}" head)
  if(failed OR head EQUAL -1)
    message(WARNING "The linker's script has no .text to order; ${target} keeps its order.")
    return()
  endif()
  file(STRINGS "${list_file}" names REGEX "^[^#]")
  set(patterns "")
  foreach(name IN LISTS names)
    string(APPEND patterns "    *(.text.${name})\n")
  endforeach()
  string(LENGTH "${opening}" length)
  math(EXPR head "${head} + ${length}")
  string(SUBSTRING "${script}" 0 ${head} before)
  string(SUBSTRING "${script}" ${head} -1 after)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_startup_order.ld")
  file(CONFIGURE OUTPUT "${output}" CONTENT "${before}${patterns}${after}\n" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${list_file}")
  target_link_options(${target} PRIVATE "LINKER:-T,${output}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${output}")
endfunction()
