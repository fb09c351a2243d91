# Writes a C++ source that holds the resource script (the id definitions of ResourceIds.h followed by the
# script) as UTF-8 bytes, so the compiler's execution character set leaves the text alone.
#   cmake -DIDS=<ResourceIds.h> -DSCRIPT=<suite.rc> -DOUT=<file.cpp> -P Embed.cmake
file(READ ${IDS} _ids)
string(REGEX REPLACE "#pragma once[^\n]*\n" "" _ids "${_ids}")
file(READ ${SCRIPT} _script)
set(_text "${_ids}\n${_script}")
string(HEX "${_text}" _hex)
string(LENGTH "${_hex}" _len)
math(EXPR _bytes "${_len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _body "${_hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n" _body "${_body}")
file(WRITE ${OUT}.tmp "// Generated from resources/ResourceIds.h and resources/suite.rc.\n#include <cstddef>\nextern const unsigned char kSuiteResourceScript[] = {\n${_body}0x00};\nextern const std::size_t kSuiteResourceScriptSize = ${_bytes};\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.tmp ${OUT})
file(REMOVE ${OUT}.tmp)
