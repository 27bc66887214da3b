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

  # The copy is made again only when the patches or the installed module change, and then every
  # file in it is touched: a copy keeps the installed files' old times, which would leave objects
  # built from an earlier patch set looking up to date. The module is known by its files'
  # contents: a new Debian revision of the same JUCE version keeps the version number.
  file(GLOB_RECURSE installed_files LIST_DIRECTORIES false RELATIVE "${installed}" "${installed}/*")
  list(SORT installed_files)
  set(listing "")
  foreach(relative ${installed_files})
    file(SHA256 "${installed}/${relative}" hash)
    string(APPEND listing "${relative}=${hash}\n")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${installed}/${relative}")
  endforeach()
  string(SHA256 module_hash "${listing}")
  set(fingerprint "${JUCE_VERSION};${module}=${module_hash}")
  foreach(patch_file ${patches})
    file(SHA256 "${patch_file}" hash)
    string(APPEND fingerprint ";${patch_file}=${hash}")
  endforeach()
  set(stamp "${copy_root}/patches.stamp")
  if(EXISTS "${stamp}")
    file(READ "${stamp}" previous)
    if(previous STREQUAL fingerprint)
      vantrel_use_patched_plugin_client("${installed}" "${copy_root}/${module}")
      return()
    endif()
  endif()

  find_program(PATCH_PROGRAM patch REQUIRED)
  file(REMOVE_RECURSE "${copy_root}")
  file(COPY "${installed}" DESTINATION "${copy_root}")
  file(GLOB_RECURSE copied "${copy_root}/*")
  file(TOUCH_NOCREATE ${copied})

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

  file(WRITE "${stamp}" "${fingerprint}")
  vantrel_use_patched_plugin_client("${installed}" "${copy_root}/${module}")
endfunction()

# Points the format wrappers' sources at the patched copy.
function(vantrel_use_patched_plugin_client installed patched)
  foreach(kind VST3 LV2 Standalone VST AAX)
    set(wrapper juce_audio_plugin_client_${kind})
    if(TARGET ${wrapper})
      get_target_property(sources ${wrapper} INTERFACE_SOURCES)
      string(REPLACE "${installed}" "${patched}" sources "${sources}")
      set_property(TARGET ${wrapper} PROPERTY INTERFACE_SOURCES "${sources}")
    endif()
  endforeach()
endfunction()

# The wrappers also include the module's headers by their <juce_audio_plugin_client/...> names;
# those must come from the same copy, or a header would be seen twice under two paths.
function(vantrel_use_patched_client_headers)
  foreach(kind VST3 LV2 Standalone VST AAX)
    if(TARGET VantrelTR8140_${kind})
      target_include_directories(VantrelTR8140_${kind} BEFORE PRIVATE "${CMAKE_BINARY_DIR}/juce-patched")
    endif()
  endforeach()
endfunction()
