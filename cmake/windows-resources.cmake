# tilvo_version_resource(TARGET FILE_TYPE DESCRIPTION ORIGINAL_FILENAME): gives a
# Windows target its version resource, configured from packaging/windows.
# The project's version as the four numbers Windows keeps (1.0 becomes 1,0,0,0).
set(TILVO_VERSION_PARTS ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR})
foreach(part ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
  list(APPEND TILVO_VERSION_PARTS ${part})
endforeach()
while(NOT TILVO_VERSION_PARTS MATCHES "^[^;]+;[^;]+;[^;]+;[^;]+$")
  list(APPEND TILVO_VERSION_PARTS 0)
endwhile()
list(JOIN TILVO_VERSION_PARTS "," TILVO_VERSION_COMMAS)
list(JOIN TILVO_VERSION_PARTS "." TILVO_VERSION_QUAD)

function(tilvo_version_resource target file_type description original_filename)
  set(TILVO_FILE_TYPE ${file_type})
  set(TILVO_FILE_DESCRIPTION ${description})
  set(TILVO_ORIGINAL_FILENAME ${original_filename})
  get_filename_component(TILVO_INTERNAL_NAME ${original_filename} NAME_WE)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version.rc.in ${CMAKE_CURRENT_BINARY_DIR}/version.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/version.rc)
endfunction()
