# vesk_qml_module(<target> URI <uri> QML_FILES <files...> [DEPENDENCIES <uris...>])
#
# A QML module compiled into a static library. The QML files live in the module folder's
# qml/ but are placed beside the module's qmldir in the resources, so that each file sees
# the module's C++ types and its sibling components without an import.
function(vesk_qml_module target)
  cmake_parse_arguments(ARG "" "URI" "QML_FILES;DEPENDENCIES" ${ARGN})
  foreach(file IN LISTS ARG_QML_FILES)
    get_filename_component(name "${file}" NAME)
    set_source_files_properties("${file}" PROPERTIES QT_RESOURCE_ALIAS "${name}")
  endforeach()
  qt_add_qml_module(${target}
    URI ${ARG_URI}
    VERSION 1.0
    RESOURCE_PREFIX /
    QML_FILES ${ARG_QML_FILES}
    DEPENDENCIES QtQuick ${ARG_DEPENDENCIES}
    NO_PLUGIN
  )
  # Qt 6.4's generated type registration includes each QML-exposed header by its bare file
  # name; only that one generated file gets the module's header folders as include paths, so
  # that the module's own sources keep their module-qualified includes.
  get_target_property(sources ${target} SOURCES)
  set(header_dirs "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.h$")
      get_filename_component(dir "${source}" DIRECTORY)
      if(NOT IS_ABSOLUTE "${dir}")
        set(dir "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
      endif()
      list(APPEND header_dirs "${dir}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES header_dirs)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_qmltyperegistrations.cpp
    PROPERTIES INCLUDE_DIRECTORIES "${header_dirs}")
endfunction()
