# Compiles the Java doubles and driver, encodes the payloads with protoc and
# runs the driver against the test variant of the boundary library.
# -D: JAVAC JAVA PROTOC PROTO_DIR SOURCE_DIR WORK_DIR LIBRARY
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/classes ${WORK_DIR}/payloads)

file(GLOB java_sources ${SOURCE_DIR}/java/com/korvanta/kvutil/*.java)
execute_process(COMMAND ${JAVAC} -encoding UTF-8 -Xlint:all -Werror -d ${WORK_DIR}/classes
                        ${java_sources}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "javac failed: ${rc}")
endif()

file(GLOB payloads ${SOURCE_DIR}/payloads/*.txtpb)
foreach(text ${payloads})
  get_filename_component(name ${text} NAME_WLE)
  string(REGEX REPLACE "\\..*" "" message ${name})
  execute_process(COMMAND ${PROTOC} --encode=kvutil.${message} -I ${PROTO_DIR} kvuitil.proto
                  INPUT_FILE ${text} OUTPUT_FILE ${WORK_DIR}/payloads/${name}.bin
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "protoc could not encode ${text}")
  endif()
endforeach()

# -Xcheck:jni makes the VM check every JNI call; its complaints fail the test.
execute_process(COMMAND ${JAVA} -Xcheck:jni -cp ${WORK_DIR}/classes
                        com.korvanta.kvutil.JvmBoundaryDriver ${LIBRARY} ${WORK_DIR}/payloads
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT rc EQUAL 0)
  string(LENGTH "${err}" length)
  if(length GREATER 20000)
    string(SUBSTRING "${err}" 0 20000 err)
  endif()
  message(FATAL_ERROR "driver failed (${rc}):\n${err}")
endif()
if(out MATCHES "WARNING in native method" OR err MATCHES "WARNING in native method")
  message(FATAL_ERROR "the VM's JNI checks complained:\n${out}")
endif()
