# The project's libraries: one subsystem per folder under src/.
#
#   cendral_subsystem(<name> DEPS <targets...> [UI <files...>])
#
# builds, from the folder's .cpp and .h files:
# - <name>, the logic library, on Qt Core and the DEPS (subsystems added
#   before it, or imported targets such as Qt6::Sql). It never sees Qt Gui or
#   Widgets: a widget include in a logic file does not compile.
# - <name>_ui, when UI names files, the widget library: each name Foo stands
#   for Foo.cpp and Foo.h (whichever exist). It links <name>, Qt Widgets and
#   the _ui library of every subsystem below it.
# A dependency that is not a target, a Gui/Widgets dependency of the logic
# library, a UI name without files, and a folder without sources stop the
# configuration.

# Warnings are errors on our own code only; third-party headers come in as system includes.
# GCC 12 reports false "maybe uninitialized" values inside std::optional<QString>
# when optimising (never in the Debug test builds): shown, but not fatal.
function(cendral_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror $<$<CXX_COMPILER_ID:GNU>:-Wno-error=maybe-uninitialized>)
endfunction()

# The _ui libraries of every subsystem `name` depends on, directly or not.
function(cendral_ui_below out name)
  set(_result "")
  get_property(_deps GLOBAL PROPERTY CENDRAL_DEPS_${name})
  foreach(d IN LISTS _deps)
    if(TARGET ${d}_ui)
      list(APPEND _result ${d}_ui)
    endif()
    cendral_ui_below(_below ${d})
    list(APPEND _result ${_below})
  endforeach()
  list(REMOVE_DUPLICATES _result)
  set(${out} ${_result} PARENT_SCOPE)
endfunction()

function(cendral_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS;UI" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "cendral_subsystem(${name}): unexpected arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  file(GLOB _cpp CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _cpp)
    message(FATAL_ERROR "cendral_subsystem(${name}): ${CMAKE_CURRENT_SOURCE_DIR} has no .cpp file")
  endif()
  foreach(d IN LISTS ARG_DEPS)
    if(NOT TARGET ${d})
      message(FATAL_ERROR "cendral_subsystem(${name}): unknown dependency '${d}' "
                          "(a subsystem must be added before the ones that use it)")
    endif()
    if(d MATCHES "^Qt6::(Gui|Widgets)$" OR d MATCHES "_ui$")
      message(FATAL_ERROR "cendral_subsystem(${name}): the logic library cannot use ${d}; "
                          "name the widget files under UI")
    endif()
  endforeach()

  set(_ui "")
  foreach(f IN LISTS ARG_UI)
    set(_found FALSE)
    foreach(ext cpp h)
      if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${f}.${ext})
        list(APPEND _ui ${CMAKE_CURRENT_SOURCE_DIR}/${f}.${ext})
        set(_found TRUE)
      endif()
    endforeach()
    if(NOT _found)
      message(FATAL_ERROR "cendral_subsystem(${name}): UI names '${f}', but there is no ${f}.cpp or ${f}.h")
    endif()
  endforeach()
  if(_ui)
    list(REMOVE_ITEM _cpp ${_ui})
    list(REMOVE_ITEM _hdr ${_ui})
  endif()

  add_library(${name} STATIC ${_cpp} ${_hdr})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_DEPS})
  cendral_warnings(${name})
  set_property(GLOBAL PROPERTY CENDRAL_DEPS_${name} ${ARG_DEPS})

  if(_ui)
    cendral_ui_below(_ui_deps ${name})
    add_library(${name}_ui STATIC ${_ui})
    target_link_libraries(${name}_ui PUBLIC ${name} Qt6::Widgets ${_ui_deps})
    cendral_warnings(${name}_ui)
  endif()
endfunction()
