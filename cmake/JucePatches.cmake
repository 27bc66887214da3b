# Builds JUCE's plug-in client wrappers from a copy of the installed module with our patches
# (cmake/juce-patches/*.patch, each saying what it guards and why) applied at configure time.
# The rest of JUCE is used as installed. A patch that no longer applies stops the configure.

function(vantrel_patch_juce_plugin_client)
  set(module juce_audio_plugin_client)
  set(installed "${JUCE_MODULES_DIR}/${module}")
  set(copy_root "${CMAKE_BINARY_DIR}/juce-patched")
  file(GLOB patches "${CMAKE_CURRENT_SOURCE_DIR}/cmake/juce-patches/*.patch")
  list(SORT patches)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${patches})

  find_program(PATCH_PROGRAM patch REQUIRED)
  file(REMOVE_RECURSE "${copy_root}")
  file(COPY "${installed}" DESTINATION "${copy_root}")

  foreach(patch_file ${patches})
    # Debian ships some JUCE sources with CRLF line ends; the patches are written against LF.
    file(STRINGS "${patch_file}" targets REGEX "^\\+\\+\\+ b/")
    foreach(line ${targets})
      string(REGEX REPLACE "^\\+\\+\\+ b/" "" relative "${line}")
      file(READ "${copy_root}/${relative}" text)
      string(REPLACE "\r\n" "\n" text "${text}")
      file(WRITE "${copy_root}/${relative}" "${text}")
    endforeach()

    execute_process(
      COMMAND "${PATCH_PROGRAM}" -p1 --forward --batch --no-backup-if-mismatch -i "${patch_file}"
      WORKING_DIRECTORY "${copy_root}"
      RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "JUCE patch ${patch_file} does not apply to ${installed}:\n${output}")
    endif()
    get_filename_component(name "${patch_file}" NAME)
    message(STATUS "JUCE patch applied: ${name}")
  endforeach()

  foreach(kind VST3 LV2 Standalone VST AAX)
    set(wrapper juce_audio_plugin_client_${kind})
    if(TARGET ${wrapper})
      get_target_property(sources ${wrapper} INTERFACE_SOURCES)
      string(REPLACE "${installed}" "${copy_root}/${module}" sources "${sources}")
      set_property(TARGET ${wrapper} PROPERTY INTERFACE_SOURCES "${sources}")
    endif()
  endforeach()
endfunction()
