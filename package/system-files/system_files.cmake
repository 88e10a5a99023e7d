# The Unidrv files every machine carries where its Windows keeps them, made by this project as labelled
# stand-ins (see README.md): installation cabinets in the driver cache up to Server 2003, written with
# gcab, and ntprint folders in the driver store from Vista on. build/system-files/<preset>-<arch>/ holds
# what goes below the Windows folder; a new machine gets the tree of its preset and architecture.
find_program(GCAB gcab REQUIRED)
set(SYSTEM_FILES_DIR ${CMAKE_BINARY_DIR}/system-files)
set(system_files_work ${CMAKE_BINARY_DIR}/system-files-work)
set(unidrv_names unidrv.dll unidrvui.dll unires.dll unidrv.hlp stdnames.gpd ttfsub.gpd)
set(system_files_outputs)

# stand_in_text(<file> <name> <where>): one labelled stand-in file.
function(stand_in_text file name where)
  file(WRITE ${file} "Stand-in for ${name} of Windows, made by this project: ${where}.\r\n")
endfunction()

# driver_cache(<preset> <arch> <folder> <cabinets...>): the cabinets of one preset. The first cabinet
# holds every Unidrv file and one other file; each later one (a service pack) holds newer copies of
# unidrv.dll, unidrvui.dll and unires.dll, which override the earlier ones.
function(driver_cache preset arch folder)
  set(target_dir ${SYSTEM_FILES_DIR}/${preset}-${arch}/Driver\ Cache/${folder})
  file(MAKE_DIRECTORY ${target_dir})
  set(first TRUE)
  foreach(cabinet ${ARGN})
    set(source_dir ${system_files_work}/${preset}-${arch}/${cabinet})
    file(MAKE_DIRECTORY ${source_dir})
    if(first)
      set(names ${unidrv_names} pscript5.dll)
      set(first FALSE)
    else()
      set(names unidrv.dll unidrvui.dll unires.dll)
    endif()
    foreach(name ${names})
      stand_in_text(${source_dir}/${name} ${name} "${cabinet} of the ${preset} ${arch} driver cache")
    endforeach()
    set(output ${target_dir}/${cabinet})
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${GCAB} -c -z -n ${output} ${names}
      WORKING_DIRECTORY ${source_dir}
      COMMENT "System cabinet ${preset}-${arch} ${cabinet}"
      VERBATIM)
    list(APPEND system_files_outputs ${output})
  endforeach()
  set(system_files_outputs ${system_files_outputs} PARENT_SCOPE)
endfunction()

# driver_store(<preset> <arch> <ntprint folder> <subfolder>): the ntprint folder of the driver store,
# beside another driver's folder that a search for ntprint* must pass over.
function(driver_store preset arch folder subfolder)
  set(repository ${SYSTEM_FILES_DIR}/${preset}-${arch}/System32/DriverStore/FileRepository)
  foreach(name ${unidrv_names})
    string(TOUPPER ${name} upper)
    stand_in_text(${repository}/${folder}/${subfolder}/${upper} ${upper} "${folder} of the ${preset} ${arch} driver store")
  endforeach()
  stand_in_text(${repository}/${folder}/ntprint.inf ntprint.inf "${folder} of the ${preset} ${arch} driver store")
  string(REPLACE "ntprint" "prnms001" other_driver ${folder})
  file(MAKE_DIRECTORY ${repository}/${other_driver})
endfunction()

driver_cache(2000 x86 i386 driver.cab sp4.cab)
driver_cache(xp x86 i386 driver.cab sp3.cab)
driver_cache(xp x64 AMD64 driver.cab sp2.cab)
driver_cache(2003 x86 i386 driver.cab sp2.cab)
driver_cache(2003 x64 AMD64 driver.cab sp2.cab)
foreach(preset vista 2008 7 8 8.1)
  driver_store(${preset} x86 ntprint.inf_x86_neutral_4616c3a4d0a3bb8a I386)
endforeach()
foreach(preset vista 2008 7 2008r2)
  driver_store(${preset} x64 ntprint.inf_amd64_neutral_4616c3a4d0a3bb8a Amd64)
endforeach()
foreach(preset 8 2012 8.1)
  driver_store(${preset} x64 ntprint.inf_amd64_1a2b3c4d5e6f7a8b Amd64)
endforeach()

add_custom_target(system_files ALL DEPENDS ${system_files_outputs})
