# Sets `result` to the C++ sources below the given folders.
function(tavik_sources result)
  list(TRANSFORM ARGN APPEND "/*.cpp" OUTPUT_VARIABLE patterns)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  if(NOT sources)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/empty.cpp CONTENT "")
    set(sources ${PROJECT_BINARY_DIR}/empty.cpp)
  endif()
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

# One layer of the library. It is an object library, so that tests can reach what libtavik.so hides.
function(tavik_module name folder)
  tavik_sources(sources ${folder})
  add_library(${name} OBJECT ${sources})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PUBLIC NoxTOLM Threads::Threads ${CMAKE_DL_LIBS})
endfunction()
