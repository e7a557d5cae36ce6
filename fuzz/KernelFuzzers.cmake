# The model-file reader of the stand-ins' geometry kernel (platform/geomentobj),
# fuzzed with OpenCascade linked as it is and the kernel instrumented.
file(GLOB _kernel CONFIGURE_DEPENDS ${KORV_ROOT}/platform/geomentobj/*.cpp)
add_executable(fuzz_ModelFile ModelFileFuzzer.cpp ${_kernel})
target_include_directories(fuzz_ModelFile SYSTEM PRIVATE ${KORV_OCCT_INCLUDE})
target_compile_options(fuzz_ModelFile PRIVATE -fsanitize=fuzzer)
target_link_options(fuzz_ModelFile PRIVATE -fsanitize=fuzzer)
target_link_libraries(fuzz_ModelFile PRIVATE korv_fuzz_records ${KORV_OCCT_LIBS})
set_target_properties(fuzz_ModelFile PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/fuzz)
korv_warnings(fuzz_ModelFile)
list(APPEND KORV_FUZZ_READERS ModelFile)
