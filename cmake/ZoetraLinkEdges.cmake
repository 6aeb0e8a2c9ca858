# Writes every target of the tree, the folders of its source files and what it links, into a
# file that the layering test (tests/layering) checks against its table of allowed folder edges.
#
# The links are taken from the targets' LINK_LIBRARIES and INTERFACE_LINK_LIBRARIES properties
# once the whole tree is configured (the call is deferred to the end of the top-level folder):
# that is what CMake itself links, after variables, globs and helper functions have done their
# work, edge by edge as target_link_libraries gave it. Reading the CMakeLists files as text would
# miss whatever those compute; CMake's file API answers only from the second configuration on
# and lists each target's dependencies with their closure; a graphviz export needs a run of its
# own.
#
# One line per target: name, TAB, its source folders relative to the source root (';'
# separated), TAB, the names it links (';' separated, $<LINK_ONLY:...> unwrapped).

function(zoetra_targets_below directory result)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    zoetra_targets_below(${subdirectory} more)
    list(APPEND targets ${more})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

function(zoetra_write_link_edges file)
  zoetra_targets_below(${PROJECT_SOURCE_DIR} targets)
  set(text "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY" OR type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(folders "")
    foreach(source ${sources})
      if(NOT IS_ABSOLUTE ${source})
        set(source ${source_dir}/${source})
      endif()
      cmake_path(GET source PARENT_PATH folder)
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${folder} NORMALIZE inside)
      cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${folder} NORMALIZE generated)
      if(inside AND NOT generated)
        file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
        list(APPEND folders ${folder})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES folders)
    set(links "")
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(names ${target} ${property})
      if(names)
        list(APPEND links ${names})
      endif()
    endforeach()
    list(TRANSFORM links REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1")
    list(REMOVE_DUPLICATES links)
    string(APPEND text "${target}\t${folders}\t${links}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
