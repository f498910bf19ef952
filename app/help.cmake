# The help window and its pages belong to the widget library.
list(APPEND VERBILO_UI_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/helpwindow.cpp
  ${PROJECT_SOURCE_DIR}/resources/help/help.qrc)
