# The browser build's page: gempaint.js and gempaint.wasm beside web/gempaint.html, with the
# content packed into gempaint.data (mounted at /content). The game's blocking run loops
# give the thread back to the browser once a frame through ASYNCIFY (see README).
# The interface font, where the glyph atlas looks for it (Debian's fonts-dejavu-core).
set(GEMPAINT_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(web_link_options
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=1048576
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=5242880
  -sENVIRONMENT=web -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${GEMPAINT_WEB_FONT}@${GEMPAINT_WEB_FONT}")
target_link_options(gempaint PRIVATE ${web_link_options})
set_target_properties(gempaint PROPERTIES SUFFIX ".js")
set_target_properties(gempaint-board PROPERTIES EXCLUDE_FROM_ALL ON)
configure_file(${PROJECT_SOURCE_DIR}/web/gempaint.html ${PROJECT_BINARY_DIR}/gempaint.html COPYONLY)
