# add_renbanker_test(NAME SOURCES... LIBS ...)
# One Qt Test program per behaviour area, run headless on the offscreen platform.
function(add_renbanker_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  # Which platform layer the build holds (tests/PlatformLayer.h), and the build's reader:
  # a test program does not lie where the installed program finds its reader.
  target_compile_definitions(${name} PRIVATE
    RB_PLATFORM_LAYER="$<TARGET_PROPERTY:rb_platform,RB_PLATFORM_LAYER>"
    RB_READER_EXE="$<TARGET_FILE:renbanker-reader>")
  add_dependencies(${name} renbanker-reader)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_ACCESSIBILITY=0"
    TIMEOUT 600)
endfunction()
