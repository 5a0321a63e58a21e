# The wizard shell: page contract, transition tables, wizard window, progress dialog.
add_library(kva_shell STATIC
  NavTables.cpp PageRegistry.cpp WindowUtil.cpp TFrameBase.cpp TFormProgress.cpp TFormMain.cpp MessageRoute.cpp)
target_include_directories(kva_shell PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kva_shell PUBLIC kva_skin kva_controls kva_core_widgets kva_platform_ui Qt6::Widgets)
