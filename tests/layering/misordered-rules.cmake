# The rules of the fixtures with formula defined before env, which it declares.
include(${CMAKE_CURRENT_LIST_DIR}/rules.cmake)
set(QUVO_LAYER_FOLDERS "platform/win;platform/win/part;formula;env;env/nested")
