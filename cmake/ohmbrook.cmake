# Shared build rules: warnings, one static library per src/ package, tests per package.

function(ohmbrook_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                         -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual
                         -Wdouble-promotion -Wformat=2)
  # Errors for our own code in the project's scripts and CI; a plain cmake build of a newer or
  # older compiler's new warnings still succeeds.
  if(OHMBROOK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12's optimiser reports a false overlap inside std::string concatenation at -O3 (GCC bug
  # 105651, fixed in 13); the warning points into libstdc++, not at our code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# ohmbrook_package(name DEPS ... [EXCLUDE file ...]): src/<name>/**/*.cpp as ohmbrook_<name>.
# A package with no sources yet is an interface library, so later layers can link it already.
function(ohmbrook_package name)
  cmake_parse_arguments(PKG "" "" "DEPS;EXCLUDE" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/src/${name})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(ex ${PKG_EXCLUDE})
    list(REMOVE_ITEM sources ${dir}/${ex})
  endforeach()
  if(sources)
    add_library(ohmbrook_${name} STATIC ${sources})
    ohmbrook_warnings(ohmbrook_${name})
    target_include_directories(ohmbrook_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(ohmbrook_${name} PUBLIC ${PKG_DEPS})
  else()
    add_library(ohmbrook_${name} INTERFACE)
    target_include_directories(ohmbrook_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(ohmbrook_${name} INTERFACE ${PKG_DEPS})
  endif()
endfunction()

# tests/native/<pkg>/*_test.cpp become one GoogleTest executable per package.
function(ohmbrook_tests pkg)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/native/${pkg}/*.cpp)
  if(NOT sources OR NOT TARGET ohmbrook_${pkg})
    return()
  endif()
  add_executable(${pkg}_tests ${sources})
  ohmbrook_warnings(${pkg}_tests)
  target_include_directories(${pkg}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/native)
  target_link_libraries(${pkg}_tests PRIVATE ohmbrook_${pkg} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${pkg}_tests PRIVATE
    OHMBROOK_SOURCE_DIR="${PROJECT_SOURCE_DIR}" OHMBROOK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${pkg}_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS native)
endfunction()

# Every file under ui/ is built into the executable with .incbin and served at the web root.
function(ohmbrook_embed_ui target uidir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${uidir} ${uidir}/*)
  list(SORT files)
  set(out ${PROJECT_BINARY_DIR}/generated/ui_files.cpp)
  set(asm "")
  set(table "")
  set(i 0)
  foreach(f ${files})
    string(APPEND asm "__asm__(\".section .rodata\\n.balign 16\\n.global ohmbrook_ui_${i}\\nohmbrook_ui_${i}:\\n.incbin \\\"${uidir}/${f}\\\"\\n.global ohmbrook_ui_${i}_end\\nohmbrook_ui_${i}_end:\\n.byte 0\\n.previous\\n\");\n")
    string(APPEND asm "extern \"C\" const char ohmbrook_ui_${i}[];\nextern \"C\" const char ohmbrook_ui_${i}_end[];\n")
    string(APPEND table "  {\"/${f}\", {ohmbrook_ui_${i}, static_cast<std::size_t>(ohmbrook_ui_${i}_end - ohmbrook_ui_${i})}},\n")
    math(EXPR i "${i} + 1")
  endforeach()
  set(content "// Generated at build time from ui/.\n#include \"app/ui_files.h\"\n${asm}\nnamespace ohmbrook::app {\nconst std::vector<UiFile>& uiFiles() {\n  static const std::vector<UiFile> files = {\n${table}  };\n  return files;\n}\n}  // namespace ohmbrook::app\n")
  file(GENERATE OUTPUT ${out} CONTENT "${content}")
  list(TRANSFORM files PREPEND ${uidir}/ OUTPUT_VARIABLE deps)
  set_source_files_properties(${out} PROPERTIES OBJECT_DEPENDS "${deps}")
  add_library(${target} STATIC ${out})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()
