# Renders the code page 437 text font from Unifont (Debian package xfonts-unifont) into a C++ table
# in the build tree. The generator runs on the build machine; sets FRELK_TEXT_FONT_SOURCE.
if(EMSCRIPTEN)
  # The web build takes the table a native build rendered (web/web.cmake).
  set(FRELK_TEXT_FONT_SOURCE ${FRELK_NATIVE_TEXT_FONT})
  return()
endif()
set(FRELK_TEXT_FONT_FILE /usr/share/fonts/X11/misc/unifont.pcf.gz
    CACHE FILEPATH "Unifont PCF file the text-mode font is rendered from")
if(NOT EXISTS ${FRELK_TEXT_FONT_FILE})
  message(FATAL_ERROR
    "Text-mode font ${FRELK_TEXT_FONT_FILE} not found: install the Debian package xfonts-unifont "
    "(apt-get install xfonts-unifont) or set FRELK_TEXT_FONT_FILE.")
endif()

add_executable(frelk_textfontgen ${CMAKE_SOURCE_DIR}/tools/font/textfontgen.cpp)
target_link_libraries(frelk_textfontgen PRIVATE frelk_font)

set(FRELK_TEXT_FONT_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/text_font.cpp)
add_custom_command(
  OUTPUT ${FRELK_TEXT_FONT_SOURCE}
  COMMAND frelk_textfontgen ${FRELK_TEXT_FONT_FILE} ${FRELK_TEXT_FONT_SOURCE}
  DEPENDS frelk_textfontgen ${FRELK_TEXT_FONT_FILE}
  COMMENT "Rendering the code page 437 text font from ${FRELK_TEXT_FONT_FILE}"
  VERBATIM)
