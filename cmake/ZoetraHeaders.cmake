# Every library exports only its own headers. They are linked one by one into
# build/include/<target>/<folder>/ and that folder becomes the target's include path, so code
# that includes a header of a library it does not link does not compile: the one-way layering
# (platform <- color <- gif <- assembly <- windows and tools) is checked by the build itself.
#
#   zoetra_export_headers(<target> PUBLIC|PRIVATE <folder>...)
#
# <folder> is relative to the source root ("gif", "editor/assembly") and is also the prefix the
# code includes with ("gif/gif_image.h"); only the headers directly in it are exported.
function(zoetra_export_headers target scope)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  foreach(folder ${ARGN})
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(header ${headers})
      get_filename_component(name ${header} NAME)
      file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()
