# Compiles the shipped Java classes with the Java doubles and drivers, encodes
# the payloads with protoc and runs one driver in a JVM with -Xcheck:jni.
# -D: JAVAC JAVA PROTOC PROTO_DIR SOURCE_DIR JAVA_DIRS ("|"-separated)
#     WORK_DIR MAIN DRIVER_ARGS ("|"-separated)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/classes ${WORK_DIR}/payloads)

string(REPLACE "|" ";" java_dirs "${JAVA_DIRS}")
set(java_sources)
foreach(dir ${java_dirs})
  file(GLOB found ${dir}/com/korvanta/kvutil/*.java)
  list(APPEND java_sources ${found})
endforeach()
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
file(GLOB profiles ${SOURCE_DIR}/profiles/*.txtpb)
file(COPY ${profiles} DESTINATION ${WORK_DIR})

# -Xcheck:jni makes the VM check every JNI call; its complaints fail the test.
string(REPLACE "|" ";" driver_args "${DRIVER_ARGS}")
# The checks below read debug lines, which the terminal hides by default.
set(ENV{SKYKICK_LOG} debug)
execute_process(COMMAND ${JAVA} -Xcheck:jni -Djava.awt.headless=true -cp ${WORK_DIR}/classes
                        ${MAIN} ${driver_args}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
file(WRITE ${WORK_DIR}/stderr.log "${err}")
if(NOT rc EQUAL 0)
  string(LENGTH "${err}" length)
  if(length GREATER 20000)
    string(SUBSTRING "${err}" 0 20000 err)
  endif()
  message(FATAL_ERROR "driver failed (${rc}):\n${err}")
endif()
if(out MATCHES "WARNING in native method" OR err MATCHES "WARNING in native method")
  message(FATAL_ERROR "the VM's JNI checks complained:\n${out}\n${err}")
endif()
# Lines the game must have logged (a "|"-separated list).
string(REPLACE "|" ";" expected_lines "${EXPECT_LOG}")
foreach(line ${expected_lines})
  string(FIND "${err}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the log lacks \"${line}\" (the whole log: ${WORK_DIR}/stderr.log)")
  endif()
endforeach()
