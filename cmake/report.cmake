# The findings report's built-in files: the translations, the Latin/Cyrillic faces and the CJK
# subsets cut at build time, all embedded in ohmbrook_desktop so nothing is read at run time.

find_program(OHMBROOK_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(OHMBROOK_PYTHON python3)
execute_process(COMMAND ${OHMBROOK_PYTHON} -c "import fontTools.subset"
                RESULT_VARIABLE fonttools_missing OUTPUT_QUIET ERROR_QUIET)
if(fonttools_missing)
  message(FATAL_ERROR "The report fonts need fontTools for ${OHMBROOK_PYTHON} (Debian python3-fonttools)")
endif()

set(report_locales ${PROJECT_SOURCE_DIR}/data/report-locales.json)
set(dejavu_dir /usr/share/fonts/truetype/dejavu)
set(noto_dir /usr/share/fonts/opentype/noto)
foreach(f ${dejavu_dir}/DejaVuSans.ttf ${dejavu_dir}/DejaVuSans-Bold.ttf
          ${noto_dir}/NotoSansCJK-Regular.ttc ${noto_dir}/NotoSansCJK-Bold.ttc)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "The report needs ${f} (Debian fonts-dejavu-core, fonts-noto-cjk)")
  endif()
endforeach()

set(font_dir ${PROJECT_BINARY_DIR}/generated/fonts)
set(cjk_fonts ${font_dir}/JP-400.ttf ${font_dir}/JP-700.ttf ${font_dir}/SC-400.ttf ${font_dir}/SC-700.ttf)
add_custom_command(
  OUTPUT ${cjk_fonts}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${font_dir}
  COMMAND ${OHMBROOK_PYTHON} ${PROJECT_SOURCE_DIR}/tools/make-report-fonts.py ${report_locales}
          ${noto_dir}/NotoSansCJK-Regular.ttc ${noto_dir}/NotoSansCJK-Bold.ttc ${font_dir}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/make-report-fonts.py ${report_locales}
  COMMENT "Cutting the Japanese and Chinese report fonts"
  VERBATIM)

# name in the program -> file embedded under it
set(report_assets
  "report-locales.json=${report_locales}"
  "DejaVuSans.ttf=${dejavu_dir}/DejaVuSans.ttf"
  "DejaVuSans-Bold.ttf=${dejavu_dir}/DejaVuSans-Bold.ttf"
  "JP-400.ttf=${font_dir}/JP-400.ttf"
  "JP-700.ttf=${font_dir}/JP-700.ttf"
  "SC-400.ttf=${font_dir}/SC-400.ttf"
  "SC-700.ttf=${font_dir}/SC-700.ttf")

set(asm "")
set(table "")
set(deps "")
set(i 0)
foreach(entry ${report_assets})
  string(REPLACE "=" ";" pair ${entry})
  list(GET pair 0 name)
  list(GET pair 1 file)
  list(APPEND deps ${file})
  string(APPEND asm "__asm__(\".section .rodata\\n.balign 16\\n.global ohmbrook_report_${i}\\nohmbrook_report_${i}:\\n.incbin \\\"${file}\\\"\\n.global ohmbrook_report_${i}_end\\nohmbrook_report_${i}_end:\\n.byte 0\\n.previous\\n\");\n")
  string(APPEND asm "extern \"C\" const char ohmbrook_report_${i}[];\nextern \"C\" const char ohmbrook_report_${i}_end[];\n")
  string(APPEND table "    {\"${name}\", {ohmbrook_report_${i}, static_cast<std::size_t>(ohmbrook_report_${i}_end - ohmbrook_report_${i})}},\n")
  math(EXPR i "${i} + 1")
endforeach()
set(report_assets_cpp ${PROJECT_BINARY_DIR}/generated/report_assets.cpp)
file(GENERATE OUTPUT ${report_assets_cpp} CONTENT "// Generated at build time by cmake/report.cmake.
#include \"desktop/report_assets.h\"
#include <map>
${asm}
namespace ohmbrook::desktop {
std::string_view reportAsset(std::string_view name) {
  static const std::map<std::string_view, std::string_view> assets = {
${table}  };
  auto it = assets.find(name);
  return it == assets.end() ? std::string_view{} : it->second;
}
}  // namespace ohmbrook::desktop
")
set_source_files_properties(${report_assets_cpp} PROPERTIES OBJECT_DEPENDS "${deps}")
add_custom_target(ohmbrook_report_fonts DEPENDS ${cjk_fonts})
target_sources(ohmbrook_desktop PRIVATE ${report_assets_cpp})
add_dependencies(ohmbrook_desktop ohmbrook_report_fonts)

find_package(Freetype REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-pdf cairo-ft)
target_link_libraries(ohmbrook_desktop PUBLIC PkgConfig::CAIRO Freetype::Freetype)
