# Build helpers shared by the platform stand-ins, the module, tests and benchmarks.
# Sources are found by glob (CONFIGURE_DEPENDS), so adding a file to a folder
# needs no CMake edit.

set(KORV_ROOT ${CMAKE_SOURCE_DIR})
set(KORV_MODULE_FOLDERS shell requests server ViewCompute editor commands maintenance)

if(KORV_SANITIZE)
    string(REPLACE ";" "," _korv_san "${KORV_SANITIZE}")
    add_compile_options(-fsanitize=${_korv_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${_korv_san})
endif()

find_package(Threads REQUIRED)
find_package(jsoncpp CONFIG REQUIRED)
if(TARGET JsonCpp::JsonCpp)
    set(KORV_JSONCPP JsonCpp::JsonCpp)
else()
    set(KORV_JSONCPP jsoncpp_lib)
endif()

# The geometry kernel of the stand-ins (platform/geomentobj) rests on
# OpenCascade from Debian's packages.
find_package(OpenCASCADE CONFIG REQUIRED
    COMPONENTS FoundationClasses ModelingData ModelingAlgorithms Visualization
               ApplicationFramework DataExchange)
set(KORV_OCCT_INCLUDE ${OpenCASCADE_INCLUDE_DIR})
set(KORV_OCCT_LIBS TKernel TKMath TKG2d TKG3d TKGeomBase TKBRep TKGeomAlgo TKTopAlgo
    TKPrim TKBO TKBool TKHLR TKFillet TKShHealing TKXSBase TKSTEPBase TKSTEP)

function(korv_warnings target)
    get_target_property(_type ${target} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY")
        return()
    endif()
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(KORV_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# korv_library(name TYPE SHARED|STATIC SOURCES ... INCLUDES ... DEPS ...)
# Makes an INTERFACE library when no source exists yet, so a folder can be
# declared before its code arrives.
function(korv_library name)
    cmake_parse_arguments(A "" "TYPE" "SOURCES;INCLUDES;DEPS" ${ARGN})
    if(A_SOURCES)
        add_library(${name} ${A_TYPE} ${A_SOURCES})
        target_include_directories(${name} PUBLIC ${A_INCLUDES})
        target_link_libraries(${name} PUBLIC ${A_DEPS})
        korv_warnings(${name})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${A_INCLUDES})
        target_link_libraries(${name} INTERFACE ${A_DEPS})
    endif()
endfunction()

# One shared library per platform stand-in, from platform/<name>/*.cpp.
# Files under a 'program' subfolder belong to executables of that folder.
function(korv_platform_library name)
    cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
    file(GLOB _src CONFIGURE_DEPENDS ${KORV_ROOT}/platform/${name}/*.cpp)
    korv_library(${name} TYPE SHARED SOURCES ${_src}
        INCLUDES ${KORV_ROOT}/platform DEPS ${A_DEPS})
endfunction()

# The module's shared records: requests/kobk and server/kobk. Their users
# (the platform's among them) see only these two folders, under their own
# names, through a folder of links in the build tree; koge and win bring the
# platform folder.
function(korv_module_records)
    file(GLOB _src CONFIGURE_DEPENDS
        ${KORV_ROOT}/requests/kobk/*.cpp ${KORV_ROOT}/server/kobk/*.cpp)
    set(_include ${CMAKE_BINARY_DIR}/include/kobk)
    foreach(_folder requests server)
        file(MAKE_DIRECTORY ${_include}/${_folder})
        file(CREATE_LINK ${KORV_ROOT}/${_folder}/kobk ${_include}/${_folder}/kobk SYMBOLIC)
    endforeach()
    korv_library(kobk TYPE SHARED SOURCES ${_src} INCLUDES ${_include} DEPS koge win)
endfunction()

# The module: every source of the module folders but the records and the
# loadable library's own entry (shell/dll), as a static library for tests;
# the loadable module links all of it.
function(korv_module)
    set(_src)
    foreach(_dir ${KORV_MODULE_FOLDERS})
        file(GLOB_RECURSE _found CONFIGURE_DEPENDS ${KORV_ROOT}/${_dir}/*.cpp)
        list(APPEND _src ${_found})
    endforeach()
    list(FILTER _src EXCLUDE REGEX "/kobk/")
    list(FILTER _src EXCLUDE REGEX "/shell/dll/")
    set(_platform win koge kocore kodb kopal kout kodrawbridge wqhostableui
        velmirobj geomentobj vizorra)
    if(NOT _src)
        list(APPEND _src ${KORV_ROOT}/cmake/empty.cpp)
    endif()
    add_library(kovelmir STATIC ${_src})
    target_include_directories(kovelmir PUBLIC ${KORV_ROOT} ${KORV_ROOT}/platform)
    target_link_libraries(kovelmir PUBLIC kobk ${_platform} ${KORV_JSONCPP} Threads::Threads)
    korv_warnings(kovelmir)

    file(GLOB _entry CONFIGURE_DEPENDS ${KORV_ROOT}/shell/dll/*.cpp)
    if(NOT _entry)
        set(_entry ${KORV_ROOT}/cmake/empty.cpp)
    endif()
    add_library(KoVelmir MODULE ${_entry})
    target_link_libraries(KoVelmir PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,kovelmir>")
    set_target_properties(KoVelmir PROPERTIES PREFIX "" SUFFIX ".zmx"
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    # Named by its file name, so a module linked against it uses the loaded one.
    target_link_options(KoVelmir PRIVATE -Wl,-soname,KoVelmir.zmx)
    korv_warnings(KoVelmir)
endfunction()

# Patterns of a test source that starts a thread; such a file's tests carry
# the label "threaded", which the ThreadSanitizer run selects. A test whose
# threads are started by the code it calls adds that code's name here.
set(KORV_THREAD_STARTERS
    "std::j?thread[^:_A-Za-z0-9]" "std::async" "pthread_create" "CreateThread" "_beginthread"
    # A started process let go is reaped by a thread of the Windows layer.
    "CreateProcessW"
    # The shared-memory transfer runs its job on two threads of its own.
    "KoCvIpcTransfer" "runIpcTransfer"
    # The base and projected view requests stream the projected views' blocks.
    "kCreateBaseViewRequest" "kCreateProjectedViewRequest"
    # VIEWBASE makes its views through those requests.
    "KoCvViewBaseCmd viewBaseCmd" "cmdViewBase")

# Whether the source starts a thread (KORV_THREAD_STARTERS). The build looks
# again whenever the source changes.
function(korv_starts_threads file out)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(READ ${file} _text)
    set(_found FALSE)
    foreach(_pattern ${KORV_THREAD_STARTERS})
        if(_text MATCHES "${_pattern}")
            set(_found TRUE)
        endif()
    endforeach()
    set(${out} ${_found} PARENT_SCOPE)
endfunction()

# One GoogleTest executable of the given test sources (with the folder's
# helpers), its tests found by CTest and labelled.
function(korv_test_executable name sources labels)
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${KORV_ROOT}/tests)
    target_link_libraries(${name} PRIVATE korv_testmain kovelmir korv_testsupport GTest::gmock
        GTest::gtest)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    korv_warnings(${name})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "KORV_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
    # The discovery passes its properties through several list expansions, so
    # a list of labels cannot travel with it: a CTest file of ours, read after
    # the discovery's, labels the tests it found.
    set(_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
    file(WRITE ${_file} "if(${name}_TESTS)\n"
        "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${labels}\")\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_file})
endfunction()

# The GoogleTest executables of a folder under tests/ that holds sources:
# tests/shell -> shell_tests, tests/platform/kocore -> platform_kocore_tests,
# labelled with the folder. Test files that start threads go into a second
# executable (shell_threaded_tests) whose tests also carry "threaded"; files
# without a test (the folder's helpers) go into both.
function(korv_test_folder dir)
    file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(NOT _src)
        return()
    endif()
    file(RELATIVE_PATH _rel ${KORV_ROOT}/tests ${dir})
    string(REPLACE "/" "_" _name "${_rel}")
    set(_plain)
    set(_threaded)
    set(_helpers)
    foreach(_file ${_src})
        file(STRINGS ${_file} _tests REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
        korv_starts_threads(${_file} _starts)
        if(NOT _tests)
            list(APPEND _helpers ${_file})
        elseif(_starts)
            list(APPEND _threaded ${_file})
        else()
            list(APPEND _plain ${_file})
        endif()
    endforeach()
    if(_plain)
        korv_test_executable(${_name}_tests "${_plain};${_helpers}" "${_rel}")
    endif()
    if(_threaded)
        korv_test_executable(${_name}_threaded_tests "${_threaded};${_helpers}"
            "${_rel};threaded")
    endif()
endfunction()
