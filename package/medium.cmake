# The package medium: everything the setup program reads, assembled in build/medium/ as a user gets it
# (DRVCONFIG, language, licences, W32 and W64, the programs and libraries outside this system, help).
# README.md describes every file. `vwin medium` puts it into a machine.
set(MEDIUM_DIR ${CMAKE_BINARY_DIR}/medium CACHE INTERNAL "The assembled package medium")
set(medium_source_dir ${package_source_dir}/medium)
set(medium_files)

# medium_text(<--ascii|--cp936|--cp1252> <source> <path in the medium>): a source text in its shipped
# form (the code page of the systems that read it, CRLF line ends).
function(medium_text mode source dest)
  set(output ${MEDIUM_DIR}/${dest})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MEDIUM_DIR}
    COMMAND windows_text ${mode} ${package_source_dir}/${source} ${output}
    DEPENDS windows_text ${package_source_dir}/${source}
    COMMENT "Medium file ${dest}"
    VERBATIM)
  set(medium_files ${medium_files} ${output} PARENT_SCOPE)
endfunction()

# medium_copy(<file> <path in the medium>): a file copied as it is (permissions kept, so stand-in
# programs stay executable). The file may be the output of another rule of this folder.
function(medium_copy file dest)
  set(output ${MEDIUM_DIR}/${dest})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${output}
    DEPENDS ${file}
    COMMENT "Medium file ${dest}"
    VERBATIM)
  set(medium_files ${medium_files} ${output} PARENT_SCOPE)
endfunction()

# medium_target(<target> <path in the medium>): a library or program built by the project.
function(medium_target target dest)
  set(output ${MEDIUM_DIR}/${dest})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${output}
    DEPENDS ${target}
    COMMENT "Medium file ${dest}"
    VERBATIM)
  set(medium_files ${medium_files} ${output} PARENT_SCOPE)
endfunction()

# setup.ini, the eight series files and the printer-class INF files, written from the model line-up.
add_executable(medium_config ${package_source_dir}/tools/medium_config.cpp)
target_compile_options(medium_config PRIVATE ${PROJECT_WARNINGS})
set(medium_config_sources ${medium_source_dir}/DRVCONFIG/models.ini ${medium_source_dir}/DRVCONFIG/driver_section.ini
                          ${medium_source_dir}/DRVCONFIG/setup.ini)
set(medium_config_outputs ${MEDIUM_DIR}/DRVCONFIG/setup.ini ${MEDIUM_DIR}/W32/KVPrinter32.inf
                          ${MEDIUM_DIR}/W64/KVPrinter64.inf)
foreach(series receipt ticket label embedded)
  list(APPEND medium_config_outputs ${MEDIUM_DIR}/DRVCONFIG/setup_${series}.ini
       ${MEDIUM_DIR}/DRVCONFIG/setup_${series}_64.ini)
endforeach()
add_custom_command(
  OUTPUT ${medium_config_outputs}
  COMMAND medium_config ${medium_source_dir}/DRVCONFIG ${MEDIUM_DIR}
  DEPENDS medium_config ${medium_config_sources}
  COMMENT "Medium setup configuration"
  VERBATIM)
list(APPEND medium_files ${medium_config_outputs})
medium_copy(${medium_source_dir}/DRVCONFIG/Left.bmp DRVCONFIG/Left.bmp)

# Texts: English in ASCII, Simplified Chinese in code page 936, Portuguese in code page 1252.
medium_text(--ascii medium/language/setup_EN.ini.txt language/setup_EN.ini)
medium_text(--cp936 medium/language/setup_CN.ini.txt language/setup_CN.ini)
medium_text(--cp1252 medium/language/setup_PT.ini.txt language/setup_PT.ini)
medium_text(--ascii medium/License_EN.txt License_EN.txt)
medium_text(--cp936 medium/License_CN.txt License_CN.txt)
medium_text(--ascii medium/Guide/Guide_EN.chm.txt Guide/Guide_EN.chm)
medium_text(--cp936 medium/Guide/Guide_CN.chm.txt Guide/Guide_CN.chm)
medium_copy(${medium_source_dir}/Setlink/Setlink.exe Setlink/Setlink.exe)

# Stand-ins for the maker's port monitors, language monitor and print processor.
set(medium_spooler_components
    "kv_serial_monitor KVPORT COMPONENT_SERIAL_MONITOR" "kv_serial_monitor_ui KVPORTUI COMPONENT_MONITOR_UI"
    "kv_usb_monitor KVUSBMON COMPONENT_USB_MONITOR" "kv_language_monitor KVLMON COMPONENT_LANGUAGE_MONITOR"
    "kv_print_processor KVPRINT COMPONENT_PRINT_PROCESSOR")
set(medium_spooler_files)
foreach(component IN LISTS medium_spooler_components)
  separate_arguments(component)
  list(GET component 0 target)
  list(GET component 1 name)
  list(GET component 2 definition)
  add_library(${target} MODULE ${package_source_dir}/stand-ins/spooler_component.cpp)
  target_compile_definitions(${target} PRIVATE ${definition})
  target_compile_options(${target} PRIVATE ${PROJECT_WARNINGS} -fvisibility=hidden)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${name} SUFFIX ".DLL" LIBRARY_OUTPUT_DIRECTORY
                                                                                      ${package_binary_dir}/stand-ins)
  list(APPEND medium_spooler_files "${target} ${name}.DLL")
endforeach()

# W32\ and W64\: the driver's files as the driver folder has them, less the shared Unidrv files (the
# setup program takes those from Windows), with the spooler components, the log viewer and the INF.
set(medium_driver_files Wvx3364.ini Wvx3364.gpd Wvx3364G.gpd Wvx3364.dll Wvx3364res.dll Wvx3364CONTROL.dat
                        LANGUAGE_ThermalWvx3364.dat ENG_Wvx3364.res CHN_Wvx3364.res CHF_Wvx3364.res PT_Wvx3364.res)
if(package_has_plugin)
  list(APPEND medium_driver_files Wvx3364UI.dll)
endif()
foreach(folder W32 W64)
  foreach(name IN LISTS medium_driver_files)
    medium_copy(${PACKAGE_DRIVER_DIR}/${name} ${folder}/${name})
  endforeach()
  foreach(component IN LISTS medium_spooler_files)
    separate_arguments(component)
    list(GET component 0 target)
    list(GET component 1 name)
    medium_target(${target} ${folder}/${name})
  endforeach()
  medium_copy(${package_source_dir}/logviewer/ORVADriverlogViewer.exe ${folder}/ORVADriverlogViewer.exe)
  medium_text(--ascii logviewer/ORVADriverlog.ini ${folder}/ORVADriverlog.ini)
endforeach()
# XP's system support files, copied only onto XP systems that lack them (32-bit only).
foreach(name srclient.dll framedyn.dll newdev.dll)
  medium_text(--ascii stand-ins/system/${name}.txt W32/${name})
endforeach()

# The USB stand-ins join here, built with the installation engine: KvUsbInt.dll and UsbScanLib.dll in the
# medium's root, USBDRV\USBDriver\ and USBDRV\USBDriver_x64\ with KVPUSB.sys, KVPUSB.INF and Install.exe
# (medium_target / medium_copy / medium_text as above).
medium_target(KvUsbInt_stand_in KvUsbInt.dll)
medium_target(UsbScanLib_stand_in UsbScanLib.dll)
foreach(folder USBDriver USBDriver_x64)
  foreach(name KVPUSB.sys KVPUSB.INF Install.exe)
    medium_copy(${package_binary_dir}/usb/USBDRV/${folder}/${name} USBDRV/${folder}/${name})
  endforeach()
endforeach()

# The setup program itself, in the medium's root beside DRVCONFIG.
medium_target(Drivane Drivane.exe)

# The uninstaller: its list file in DRVCONFIG, its texts in the three languages, its help files and the
# program in the medium's root.
medium_text(--ascii medium/DRVCONFIG/Uninstall.ini DRVCONFIG/Uninstall.ini)
medium_text(--ascii medium/language/uninstall_EN.ini.txt language/uninstall_EN.ini)
medium_text(--cp936 medium/language/uninstall_CN.ini.txt language/uninstall_CN.ini)
medium_text(--cp1252 medium/language/uninstall_PT.ini.txt language/uninstall_PT.ini)
medium_text(--ascii medium/Uninstall_EN.CHM.txt Uninstall_EN.CHM)
medium_text(--cp936 medium/Uninstall_CN.CHM.txt Uninstall_CN.CHM)
medium_target(Pruvex Pruvex.exe)

add_custom_target(medium ALL DEPENDS ${medium_files})
