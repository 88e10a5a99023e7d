# The module graph made real: every module gets two folders of links in the build tree, generated at
# configure time. platform/own/<m>/<m> links the module's own folder (what the module and its tests
# see of themselves); platform/public/<m>/<m>/ links only its public headers (what a module or program
# that declares <m> sees). The interface target vwin_api_<m> carries the public folder, and those of the
# modules <m> stands on, which its public headers may include.
set(module_views_dir ${CMAKE_BINARY_DIR}/platform)
file(REMOVE_RECURSE ${module_views_dir}/own ${module_views_dir}/public)

# declare_module_views(<module>): the module's two folders and, when it has a public header, vwin_api_<module>.
function(declare_module_views module)
  set_property(GLOBAL APPEND PROPERTY PLATFORM_MODULES ${module})
  set(source_dir ${CMAKE_CURRENT_SOURCE_DIR}/${module})
  file(MAKE_DIRECTORY ${module_views_dir}/own/${module})
  file(CREATE_LINK ${source_dir} ${module_views_dir}/own/${module}/${module} SYMBOLIC)

  set(public_headers ${MODULE_PUBLIC_${module}})
  if(NOT public_headers AND EXISTS ${source_dir}/${module}.h)
    set(public_headers ${module}.h)
  endif()
  if(NOT public_headers)
    return()
  endif()
  set(public_dir ${module_views_dir}/public/${module})
  file(MAKE_DIRECTORY ${public_dir}/${module})
  foreach(header ${public_headers})
    if(NOT EXISTS ${source_dir}/${header})
      message(FATAL_ERROR "platform/${module}: public header ${header} is missing")
    endif()
    file(CREATE_LINK ${source_dir}/${header} ${public_dir}/${module}/${header} SYMBOLIC)
  endforeach()
  add_library(vwin_api_${module} INTERFACE)
  target_include_directories(vwin_api_${module} INTERFACE ${public_dir} ${CMAKE_CURRENT_SOURCE_DIR}/include)
  # Public headers may include the public headers of the modules their module stands on.
  foreach(dep ${MODULE_DEPS_${module}})
    if(TARGET vwin_api_${dep})
      target_link_libraries(vwin_api_${module} INTERFACE vwin_api_${dep})
    endif()
  endforeach()
endfunction()

# use_platform_modules(<target> [PUBLIC|PRIVATE] <module>...): the target sees platform/include and the
# public headers of the modules named, nothing else of the platform. PRIVATE unless said otherwise.
function(use_platform_modules target)
  set(scope PRIVATE)
  set(modules ${ARGN})
  list(GET modules 0 first)
  if(first STREQUAL "PUBLIC" OR first STREQUAL "PRIVATE" OR first STREQUAL "INTERFACE")
    set(scope ${first})
    list(REMOVE_AT modules 0)
  endif()
  target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR}/platform/include)
  get_property(known GLOBAL PROPERTY PLATFORM_MODULES)
  foreach(module ${modules})
    if(NOT module IN_LIST known)
      message(FATAL_ERROR "${target} uses platform/${module}, which is no module of the platform")
    endif()
    # A module without a public header is reached through platform/include only.
    if(TARGET vwin_api_${module})
      target_link_libraries(${target} ${scope} vwin_api_${module})
    endif()
  endforeach()
endfunction()

# module_sees(<target> <module>): what the module's own code and its tests see.
function(module_sees target module)
  target_include_directories(${target} PRIVATE ${module_views_dir}/own/${module})
  use_platform_modules(${target} PRIVATE ${MODULE_DEPS_${module}})
endfunction()

# module_closure(<out_var> <module>...): the modules named and every module they stand on, lowest first.
function(module_closure out_var)
  set(result)
  foreach(module ${ARGN})
    if(NOT module IN_LIST result)
      module_closure(below ${MODULE_DEPS_${module}})
      foreach(dep ${below} ${module})
        if(NOT dep IN_LIST result)
          list(APPEND result ${dep})
        endif()
      endforeach()
    endif()
  endforeach()
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()
