# Fuzz targets for the readers of outside input.
#
# Each reader has a folder tests/fuzz/<name>/ with
#   CMakeLists.txt       vx_add_fuzz_target(<name> SOURCES fuzz_<name>.cpp LIBS ...)
#   fuzz_<name>.cpp      LLVMFuzzerInitialize and LLVMFuzzerTestOneInput (tests/fuzz/common/fuzzing.h)
#   seeds/               small real inputs; every input that once broke the reader stays here
#   <name>.dict          optional libFuzzer dictionary of the format's tokens
#
# In the normal build every target becomes the test fuzz_<name>_smoke, which replays its seeds
# once, so a change that breaks on a seed fails the suite. With -DVX_FUZZ=ON (clang only;
# "make fuzz") the targets are libFuzzer programs and everything is compiled with coverage
# instrumentation; "fuzz_targets" builds them all and fuzz_targets.txt lists them for
# scripts/run-fuzz.sh.

option(VX_FUZZ "Build the libFuzzer targets (needs clang) instead of their seed replays" OFF)

set(VX_FUZZ_COMMON_DIR ${CMAKE_SOURCE_DIR}/tests/fuzz/common)
set(VX_FUZZ_LIST ${CMAKE_BINARY_DIR}/fuzz_targets.txt)

if(VX_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "VX_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
    add_custom_target(fuzz_targets)
    file(WRITE ${VX_FUZZ_LIST} "")
endif()

# vx_add_fuzz_target(NAME SOURCES ... LIBS ... [INCLUDES dir ...])
function(vx_add_fuzz_target name)
    cmake_parse_arguments(A "" "" "SOURCES;LIBS;INCLUDES" ${ARGN})
    set(_seeds ${CMAKE_CURRENT_SOURCE_DIR}/seeds)
    set(_dict ${CMAKE_CURRENT_SOURCE_DIR}/${name}.dict)
    if(VX_FUZZ)
        add_executable(fuzz_${name} ${A_SOURCES})
        target_include_directories(fuzz_${name} PRIVATE ${VX_FUZZ_COMMON_DIR} ${A_INCLUDES})
        target_link_libraries(fuzz_${name} PRIVATE ${A_LIBS})
        target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
        set_target_properties(fuzz_${name} PROPERTIES
            RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz/bin)
        add_dependencies(fuzz_targets fuzz_${name})
        if(NOT EXISTS ${_dict})
            set(_dict "")
        endif()
        file(APPEND ${VX_FUZZ_LIST}
            "${name}\t${CMAKE_BINARY_DIR}/fuzz/bin/fuzz_${name}\t${_seeds}\t${_dict}\n")
        return()
    endif()
    vx_add_test(fuzz_${name}_smoke
        SOURCES ${A_SOURCES} ${VX_FUZZ_COMMON_DIR}/replaymain.cpp
        LIBS ${A_LIBS}
        DATA_DIR ${_seeds})
    target_include_directories(fuzz_${name}_smoke PRIVATE ${VX_FUZZ_COMMON_DIR} ${A_INCLUDES})
endfunction()
