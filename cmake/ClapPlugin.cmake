# The CLAP format, which JUCE 7 does not build: our own wrapper (clap/) around the same shared code
# as the other formats, against the CLAP interface headers from Debian's dpf-source package.
find_path(VANTREL_CLAP_INCLUDE_DIR clap/plugin-factory.h
  PATHS /usr/share/dpf/distrho/src
  NO_DEFAULT_PATH
  DOC "Folder holding clap/*.h (CLAP 1.1)")
if(NOT VANTREL_CLAP_INCLUDE_DIR)
  message(FATAL_ERROR "The CLAP headers are missing: install Debian's dpf-source (scripts/setup.sh does).")
endif()

function(vantrel_add_clap shared_code)
  set(target ${shared_code}_CLAP)
  add_library(${target} MODULE
    ${PROJECT_SOURCE_DIR}/clap/ClapEntry.cpp
    ${PROJECT_SOURCE_DIR}/clap/ClapPlugin.cpp
    ${PROJECT_SOURCE_DIR}/clap/ClapEditorHost.cpp
    ${PROJECT_SOURCE_DIR}/clap/ProgramParameter.cpp)
  target_include_directories(${target} PRIVATE
    "${CMAKE_BINARY_DIR}/juce-patched"
    $<TARGET_PROPERTY:${shared_code},INCLUDE_DIRECTORIES>)
  target_include_directories(${target} SYSTEM PRIVATE ${VANTREL_CLAP_INCLUDE_DIR})
  target_link_libraries(${target} PRIVATE ${shared_code} juce::juce_recommended_config_flags)
  target_compile_options(${target} PRIVATE ${VANTREL_SHIPPED_WARNING_FLAGS})
  target_link_options(${target} PRIVATE "-Wl,--no-undefined")
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    SUFFIX ".clap"
    OUTPUT_NAME "${shared_code}"
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/${shared_code}_artefacts/$<CONFIG>/CLAP"
    POSITION_INDEPENDENT_CODE TRUE
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)
  # Only the entry point is visible, as for the other bundles.
  if(NOT VANTREL_SANITIZE_ADDRESS AND NOT VANTREL_SANITIZE_THREAD)
    target_link_options(${target} PRIVATE "-Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/exports-clap.map")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/exports-clap.map)
  endif()
endfunction()
