# The skin: TFormRes with its built-in pictures, and the JPEG decoder.
add_library(kva_skin STATIC TFormRes.cpp CJpegDecoder.cpp PictureFile.cpp)
target_include_directories(kva_skin PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kva_skin PUBLIC kva_controls kva_core Qt6::Widgets PRIVATE JPEG::JPEG)

# The pictures are drawn at build time by tools/skingen, so that the code
# that draws them is their only source.
list(TRANSFORM KVA_SKIN_FILES PREPEND ${KVA_SKIN_DIR}/ OUTPUT_VARIABLE kva_skin_paths)
add_custom_command(OUTPUT ${kva_skin_paths}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:kva-skingen> ${KVA_SKIN_DIR}
  DEPENDS kva-skingen
  COMMENT "Drawing the skin pictures"
  VERBATIM)
qt_add_resources(kva_skin kva_skin_pictures PREFIX /skin BASE ${KVA_SKIN_DIR} FILES ${kva_skin_paths})
