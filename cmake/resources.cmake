# Resource scripts (resources/*.rc) compiled by vwin-rc into C++ sources that link the dialog templates,
# bitmaps, icons and strings into a binary (see tools/rc). A script error fails the build with its file
# and line; the scripts' headers, bitmaps and icons are dependencies of the generated source.

# vwin_resource_sources(<out_var> <script.rc>...): the generated sources, for a target of the calling
# directory to compile with use_platform_modules(<target> user) (the generated files live in that
# directory's build folder).
function(vwin_resource_sources out_var)
  set(sources)
  foreach(script ${ARGN})
    get_filename_component(script_path ${script} ABSOLUTE)
    get_filename_component(script_name ${script} NAME_WE)
    get_filename_component(script_dir ${script_path} DIRECTORY)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/resources/${script_name}_rc.cpp)
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/resources
      COMMAND vwin-rc -I ${script_dir} --depfile ${output}.d -o ${output} ${script_path}
      DEPENDS vwin-rc ${script_path}
      DEPFILE ${output}.d
      COMMENT "Compiling resource script ${script_name}.rc"
      VERBATIM)
    list(APPEND sources ${output})
  endforeach()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# vwin_add_resources(<target> <script.rc>...): compiles the scripts into the target.
function(vwin_add_resources target)
  vwin_resource_sources(sources ${ARGN})
  target_sources(${target} PRIVATE ${sources})
  use_platform_modules(${target} user)  # the generated sources register with the window system
endfunction()
