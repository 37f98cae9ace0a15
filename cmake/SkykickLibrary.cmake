# skykick_library(NAME name DIR dir DEPS ...): a static library of every .cpp
# under dir, with the .proto schemas under dir generated into the build tree.
# Generated headers mirror the schema's path under the source tree, so
# "Classes/io/dao.proto" is included as "Classes/io/dao.pb.h".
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
    # protobuf_generate mirrors the schema's folder under the current source
    # folder; prefixing the latter gives the path under the source tree.
    file(RELATIVE_PATH here ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated/${here})
    protobuf_generate(TARGET ${L_NAME} LANGUAGE cpp
      PROTOC_OUT_DIR ${CMAKE_BINARY_DIR}/generated/${here})
    # The generated sources include their header relative to the library's
    # folder ("io/dao.pb.h" for "Classes/io/dao.proto").
    target_include_directories(${L_NAME} PUBLIC ${CMAKE_BINARY_DIR}/generated/${here})
    # Debian's static lite runtime is not PIC; the shared one serves the JNI library too.
    target_link_libraries(${L_NAME} PUBLIC protobuf::libprotobuf-lite)
  endif()
endfunction()
