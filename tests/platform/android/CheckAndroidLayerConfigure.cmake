# Configures the tree as an Android build sees it (desktop parts and asset
# generator off; SDL2, GoogleTest and Google Benchmark made unfindable) and
# checks that the Android library is there and no desktop program is.
# -D: SOURCE_DIR WORK_DIR GENERATOR
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -G ${GENERATOR}
          -DSKYKICK_DESKTOP=OFF -DSKYKICK_ASSETS=OFF
          -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
          -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the configure without desktop parts failed:\n${out}\n${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR} --target help
                RESULT_VARIABLE rc OUTPUT_VARIABLE targets)
foreach(wanted skykick_android skykick_game engine kvutil)
  if(NOT targets MATCHES "(^|\n)${wanted}:")
    message(FATAL_ERROR "the Android configure lacks ${wanted}")
  endif()
endforeach()
foreach(unwanted skykick skykick-headless skykick_headless skykick_desktop_services skykick-assetgen
                 engine_audio_sdl engine_tests)
  if(targets MATCHES "(^|\n)${unwanted}:")
    message(FATAL_ERROR "the Android configure still builds ${unwanted}")
  endif()
endforeach()
file(READ ${WORK_DIR}/CMakeCache.txt cache)
if(cache MATCHES "CAIRO_FOUND:INTERNAL=1")
  message(FATAL_ERROR "the Android configure looked for cairo")
endif()
message("the Android configure has skykick_android and no desktop part")
