# kx_library(NAME [EXCLUDE REGEX] DEPS...): a static library of every .cpp in the current
# folder (sub-folders included, less those whose path matches REGEX), public include
# root at the repository's top.
function(kx_library name)
  cmake_parse_arguments(KX "" "EXCLUDE" "" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(KX_EXCLUDE AND sources)
    list(FILTER sources EXCLUDE REGEX "${KX_EXCLUDE}")
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${KX_UNPARSED_ARGUMENTS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${KX_UNPARSED_ARGUMENTS})
  endif()
endfunction()
