# The loader's tests load small libraries built here, and write PE files with pewrite's writer. The
# test program exports its symbols, so the libraries reach the Windows layer linked into it (as a
# plug-in reaches libvwin in a real program).
if(TARGET test_loader)
  set(loader_test_libraries_dir ${CMAKE_CURRENT_LIST_DIR}/tests/libraries)
  set(loader_test_libraries loader_plain loader_entry loader_entry_refuses loader_unresolved loader_needs_plain)
  foreach(name ${loader_test_libraries})
    if(name STREQUAL "loader_plain")
      add_library(${name} SHARED ${loader_test_libraries_dir}/${name}.cpp)
    else()
      add_library(${name} MODULE ${loader_test_libraries_dir}/${name}.cpp)
    endif()
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../include)
    target_compile_options(${name} PRIVATE ${PROJECT_WARNINGS} -fvisibility=hidden)
    set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so")
    add_dependencies(test_loader ${name})
    target_compile_definitions(test_loader PRIVATE "LOADER_TEST_LIBRARY_${name}=\"$<TARGET_FILE:${name}>\"")
  endforeach()
  # No run path: the dependency must stay unfound.
  target_link_libraries(loader_needs_plain PRIVATE loader_plain)
  set_target_properties(loader_needs_plain PROPERTIES SKIP_BUILD_RPATH ON)

  set_target_properties(test_loader PROPERTIES ENABLE_EXPORTS ON)
  target_link_libraries(test_loader PRIVATE pewrite_core)
  add_dependencies(test_loader pewrite)
endif()
