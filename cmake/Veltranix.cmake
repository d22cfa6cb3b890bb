# Build helpers shared by every library, plugin, test and benchmark.
#
# The build tree mirrors the install tree:
#   bin/veltranix                      the host program
#   lib/veltranix/lib*.so              platform libraries (Modulix, Aggregation, Utils)
#   lib/veltranix/plugins/lib*.so      plugins (Core, Android) and their descriptions
#   share/veltranix/                   resources

include(GNUInstallDirs)

set(VX_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(VX_LIB_DIR ${CMAKE_BINARY_DIR}/lib/veltranix)
set(VX_PLUGIN_DIR ${VX_LIB_DIR}/plugins)
set(VX_SHARE_DIR ${CMAKE_BINARY_DIR}/share/veltranix)
set(VX_TEST_BIN_DIR ${CMAKE_BINARY_DIR}/tests/bin)

set(VX_INSTALL_LIB_DIR lib/veltranix)
set(VX_INSTALL_PLUGIN_DIR lib/veltranix/plugins)
set(VX_INSTALL_SHARE_DIR share/veltranix)

add_compile_options(-Wall -Wextra)
add_compile_definitions(QT_NO_CAST_TO_ASCII QT_USE_QSTRINGBUILDER QT_DEPRECATED_WARNINGS
                        QT_DISABLE_DEPRECATED_BEFORE=0x050F00)

if(VX_SANITIZE)
    add_compile_options(-fsanitize=${VX_SANITIZE} -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${VX_SANITIZE})
endif()

# The thread checker learns of two hand-overs inside Qt from a small library that every target
# of the thread-checked build loads before Qt (cmake/tsanqtsync.cpp): first on the link line,
# kept even where nothing names it, so that its definitions come first for every library.
if(VX_SANITIZE MATCHES "thread")
    add_library(VxTsanQtSync SHARED ${CMAKE_CURRENT_LIST_DIR}/tsanqtsync.cpp)
    target_link_libraries(VxTsanQtSync PRIVATE Qt5::Core ${CMAKE_DL_LIBS})
    set_target_properties(VxTsanQtSync PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${VX_LIB_DIR})
    install(TARGETS VxTsanQtSync LIBRARY DESTINATION ${VX_INSTALL_LIB_DIR})
    link_libraries(VxTsanQtSync)
    add_link_options("LINKER:--push-state,--no-as-needed" $<TARGET_FILE:VxTsanQtSync>
        "LINKER:--pop-state")
endif()

# Sources of a target: every .cpp/.h/.ui/.qrc below DIR (recursive), so that a new file needs
# no edit of the CMakeLists.
function(vx_collect_sources out dir)
    file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
        ${dir}/*.cpp ${dir}/*.h ${dir}/*.ui ${dir}/*.qrc)
    set(${out} ${_srcs} PARENT_SCOPE)
endfunction()

# A shared library from every source below the current directory, built into OUTPUT_DIR and
# installed into INSTALL_DIR with the given run path.
function(_vx_add_shared_library name define libs output_dir install_dir rpath)
    vx_collect_sources(_srcs ${CMAKE_CURRENT_SOURCE_DIR})
    add_library(${name} SHARED ${_srcs})
    target_compile_definitions(${name} PRIVATE ${define})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(${name} PUBLIC ${libs})
    # A library's references to its own functions and data (vtables, type information, meta
    # objects) are bound when it is linked, not looked up through every loaded library at
    # start-up. Nothing may interpose them: Qt has every program built with -fPIC, so programs
    # reach library data through the global offset table and never hold copies of it.
    target_link_options(${name} PRIVATE -Wl,-Bsymbolic)
    # The build tree has the installed layout, so the libraries find each other by $ORIGIN in
    # both. A build path kept for rewriting at install time is padded with empty entries, and
    # the loader searches the current directory for each of them.
    set_target_properties(${name} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${output_dir}
        INSTALL_RPATH "${rpath}"
        BUILD_WITH_INSTALL_RPATH ON)
    install(TARGETS ${name} LIBRARY DESTINATION ${install_dir})
endfunction()

# vx_add_library(NAME DEFINE <export define> LIBS ...)
function(vx_add_library name)
    cmake_parse_arguments(A "" "DEFINE" "LIBS" ${ARGN})
    # A library built on the core plugin finds it in the plugin folder below its own.
    set(_rpath "$ORIGIN")
    if("Core" IN_LIST A_LIBS)
        string(APPEND _rpath ":$ORIGIN/plugins")
    endif()
    _vx_add_shared_library(${name} "${A_DEFINE}" "${A_LIBS}" ${VX_LIB_DIR} ${VX_INSTALL_LIB_DIR}
        "${_rpath}")
endfunction()

# vx_add_plugin(NAME DEFINE <export define> LIBS ...)
# A file NAME.pluginspec beside the CMakeLists is copied next to the library.
function(vx_add_plugin name)
    cmake_parse_arguments(A "" "DEFINE" "LIBS" ${ARGN})
    _vx_add_shared_library(${name} "${A_DEFINE}" "${A_LIBS}" ${VX_PLUGIN_DIR}
        ${VX_INSTALL_PLUGIN_DIR} "$ORIGIN:$ORIGIN/..")
    set(_spec ${CMAKE_CURRENT_SOURCE_DIR}/${name}.pluginspec)
    if(EXISTS ${_spec})
        configure_file(${_spec} ${VX_PLUGIN_DIR}/${name}.pluginspec COPYONLY)
        install(FILES ${_spec} DESTINATION ${VX_INSTALL_PLUGIN_DIR})
    endif()
endfunction()

# vx_add_test(NAME SOURCES ... LIBS ... [DATA_DIR dir])
# Each test runs headless, in a home and temporary folder made fresh for each run and removed
# after it (cmake/run-in-fresh-home.sh): tests never touch the user's home or settings, never
# see what an earlier run left, and can run in parallel.
function(vx_add_test name)
    cmake_parse_arguments(A "" "DATA_DIR" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE Qt5::Test ${A_LIBS})
    if(A_DATA_DIR)
        target_compile_definitions(${name} PRIVATE VX_TEST_DATA_DIR="${A_DATA_DIR}")
    else()
        target_compile_definitions(${name} PRIVATE VX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
    endif()
    target_compile_definitions(${name} PRIVATE VX_BUILD_DIR="${CMAKE_BINARY_DIR}")
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VX_TEST_BIN_DIR})
    add_test(NAME ${name}
        COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/run-in-fresh-home.sh $<TARGET_FILE:${name}>)
    set(_sanitizer_env "")
    # ThreadSanitizer judges only the accesses of code built with it: Qt's C library calls come
    # without the locks that order them (cmake/tsan.supp says more).
    if(VX_SANITIZE)
        set(_sanitizer_env "ASAN_OPTIONS=allocator_may_return_null=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;TSAN_OPTIONS=allocator_may_return_null=1:ignore_noninstrumented_modules=1:suppressions=${CMAKE_SOURCE_DIR}/cmake/tsan.supp")
    endif()
    # The thread checker slows the suites that start many processes and threads several times.
    set(_timeout 300)
    if(VX_SANITIZE MATCHES "thread")
        set(_timeout 600)
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${_timeout}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false;${_sanitizer_env}")
endfunction()

# vx_add_benchmark(NAME SOURCES ... LIBS ...): built with the rest, not run by the tests.
function(vx_add_benchmark name)
    cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_LIBS})
    target_compile_definitions(${name} PRIVATE VX_BUILD_DIR="${CMAKE_BINARY_DIR}")
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks/bin)
endfunction()

# Adds every directory below DIR that holds a CMakeLists.txt (only leaf directories may have one).
function(vx_add_subdirectories_with_lists dir)
    file(GLOB_RECURSE _lists CONFIGURE_DEPENDS ${dir}/*/CMakeLists.txt)
    list(SORT _lists)
    foreach(_l ${_lists})
        get_filename_component(_d ${_l} DIRECTORY)
        add_subdirectory(${_d})
    endforeach()
endfunction()

# Gives every program and library of the build a run path of $ORIGIN forms only, once all
# targets exist (called at the end of the top-level CMakeLists). A target's build path, kept for
# rewriting at install time, is padded with empty entries that the loader reads as the current
# directory, and the programs may be started from any folder: a file there named like a
# library would be loaded in place of it. Each target keeps the install run path it was given;
# one without finds our libraries and plugins relative to the folder it is built in.
function(_vx_collect_targets out dir)
    get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(_d ${_subdirs})
        _vx_collect_targets(_more ${_d})
        list(APPEND _targets ${_more})
    endforeach()
    set(${out} ${_targets} PARENT_SCOPE)
endfunction()

function(vx_use_origin_run_paths)
    _vx_collect_targets(_targets ${CMAKE_SOURCE_DIR})
    foreach(_t ${_targets})
        get_target_property(_type ${_t} TYPE)
        if(_type STREQUAL "EXECUTABLE")
            get_target_property(_out ${_t} RUNTIME_OUTPUT_DIRECTORY)
        elseif(_type STREQUAL "SHARED_LIBRARY" OR _type STREQUAL "MODULE_LIBRARY")
            get_target_property(_out ${_t} LIBRARY_OUTPUT_DIRECTORY)
        else()
            continue()
        endif()
        if(NOT _out)
            get_target_property(_out ${_t} BINARY_DIR)
        endif()
        get_target_property(_rpath ${_t} INSTALL_RPATH)
        if(NOT _rpath)
            file(RELATIVE_PATH _to_lib ${_out} ${VX_LIB_DIR})
            file(RELATIVE_PATH _to_plugins ${_out} ${VX_PLUGIN_DIR})
            set(_rpath "$ORIGIN/${_to_lib}:$ORIGIN/${_to_plugins}")
        endif()
        set_target_properties(${_t} PROPERTIES
            INSTALL_RPATH "${_rpath}"
            BUILD_WITH_INSTALL_RPATH ON)
    endforeach()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/VeltranixFuzz.cmake)
