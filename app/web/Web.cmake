# The browser page: tile-legion linked as index.html (+ .js, .wasm and .data with the
# packed assets and font) into TL_WEB_PAGE_DIR. No ASYNCIFY: the loop runs from the
# browser's frame callback (emscripten_set_main_loop_arg in main.cpp).
set(TL_WEB_PAGE_DIR "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the web page is written")
set(TL_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH "The font packed into the page")
set(web "${CMAKE_CURRENT_SOURCE_DIR}/web")
set_target_properties(tile-legion PROPERTIES OUTPUT_NAME index SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY "${TL_WEB_PAGE_DIR}")
target_link_options(tile-legion PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
  -sMINIFY_HTML=0  # emcc 3.1.6 fails minifying the page otherwise
  # SDL's audio waits for a tap; a file, since "$" does not survive the build's shells.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-functions.txt"
  -lidbfs.js
  "--shell-file=${web}/shell.html" "--pre-js=${web}/pre.js"
  "--preload-file=${PROJECT_SOURCE_DIR}/assets@/assets"
  "--preload-file=${TL_WEB_FONT}@/fonts/DejaVuSans.ttf")
set_property(TARGET tile-legion APPEND PROPERTY LINK_DEPENDS "${web}/shell.html" "${web}/pre.js"
  "${web}/library-functions.txt")
unset(web)
