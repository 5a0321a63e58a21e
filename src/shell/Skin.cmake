# The skin: TFormRes with its built-in pictures, and the JPEG decoder.
add_library(kva_skin STATIC TFormRes.cpp CJpegDecoder.cpp PictureFile.cpp)
target_include_directories(kva_skin PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kva_skin PUBLIC kva_controls kva_core Qt6::Widgets PRIVATE JPEG::JPEG)
