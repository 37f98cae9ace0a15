# skykick_library(NAME name DIR dir DEPS ...): a static library of every .cpp
# under dir, with the .proto schemas under dir generated into the build tree.
# Generated headers mirror the schema's path under the source tree, so
# "libs/kvutil/kvutil.proto" is included as "libs/kvutil/kvutil.pb.h".
function(skykick_library)
  cmake_parse_arguments(L "" "NAME;DIR" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${L_DIR}/*.cpp)
  file(GLOB_RECURSE protos CONFIGURE_DEPENDS ${L_DIR}/*.proto)
  foreach(pattern ${L_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT sources AND NOT protos)
    # Nothing written yet: an empty library keeps dependents linking.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${L_NAME}_empty.cpp "")
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${L_NAME}_empty.cpp)
  endif()
  add_library(${L_NAME} STATIC ${sources} ${protos})
  target_include_directories(${L_NAME} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${L_NAME} PUBLIC ${L_DEPS})
  if(protos)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)
    protobuf_generate(TARGET ${L_NAME} LANGUAGE cpp
      IMPORT_DIRS ${CMAKE_SOURCE_DIR}
      PROTOC_OUT_DIR ${CMAKE_BINARY_DIR}/generated)
    # Debian's static lite runtime is not PIC; the shared one serves the JNI library too.
    target_link_libraries(${L_NAME} PUBLIC protobuf::libprotobuf-lite)
  endif()
endfunction()
