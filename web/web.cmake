# The show built for the web with emscripten (scripts/web_build.sh configures it): the show's own
# code, the real-time host and the page's host on SDL2 and libopenmpt built for WebAssembly
# (scripts/web_libs.sh), then the site in site/: the page, its script, the module and the data.
set(FRELK_WEB_PREFIX "" CACHE PATH "Where SDL2 and libopenmpt for WebAssembly are installed")
set(FRELK_NATIVE_BUILD "" CACHE PATH "A native build of this project with its data generated")

foreach(needed ${FRELK_WEB_PREFIX}/lib/libSDL2.a ${FRELK_WEB_PREFIX}/lib/libopenmpt.a
               ${FRELK_NATIVE_BUILD}/src/machine/text_font.cpp ${FRELK_NATIVE_BUILD}/data)
  if(NOT EXISTS ${needed})
    message(FATAL_ERROR "${needed} is missing: build the web site with ./web.sh --build")
  endif()
endforeach()
set(FRELK_NATIVE_TEXT_FONT ${FRELK_NATIVE_BUILD}/src/machine/text_font.cpp)

# The show ends through an exception (exitProgram), and the module library throws inside.
add_compile_options(-fexceptions)
# What this compiler's C++ library lacks of the standard the show is written in.
add_compile_options("SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/compat/bit_cast.h")

# The same names the native build gets from pkg-config.
add_library(PkgConfig::OPENMPT STATIC IMPORTED)
set_target_properties(PkgConfig::OPENMPT PROPERTIES
  IMPORTED_LOCATION ${FRELK_WEB_PREFIX}/lib/libopenmpt.a
  INTERFACE_INCLUDE_DIRECTORIES ${FRELK_WEB_PREFIX}/include)
add_library(PkgConfig::SDL2 STATIC IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  IMPORTED_LOCATION ${FRELK_WEB_PREFIX}/lib/libSDL2.a
  INTERFACE_INCLUDE_DIRECTORIES ${FRELK_WEB_PREFIX}/include/SDL2)

# One thread (no cross-origin isolation needed on the server): Asyncify lets the show's waits give
# the thread back to the browser. SDL's audio code calls back through dynCall and resumes the
# audio context on the first key or click.
function(frelk_web_link_options target)
  set_target_properties(${target} PROPERTIES SUFFIX .js)
  target_link_options(${target} PRIVATE
    -fexceptions
    -sASYNCIFY
    -sASYNCIFY_STACK_SIZE=1048576
    -sALLOW_MEMORY_GROWTH
    -sENVIRONMENT=web
    -sMODULARIZE
    -sEXPORT_NAME=createFrelkfest
    -sEXPORTED_FUNCTIONS=_frelkPlay,_frelkDigest,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=ccall,FS,UTF8ToString)
  # As it stands in the command, so that the shell running the link keeps the dollar signs.
  set_property(TARGET ${target} APPEND_STRING PROPERTY LINK_FLAGS
    " '-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall'")
endfunction()

add_subdirectory(src)
add_subdirectory(web)
