# The station catalogue and the vehicle studies: checked and compacted at build time from the
# published copies in third_party/reference-data by tools/make-reference-data.py, then embedded in
# ohmbrook_desktop. The same run writes ui/reference-sources.js (committed, so the page also runs
# from plain files), the credits the page shows beside the data.

set(reference_data ${PROJECT_SOURCE_DIR}/third_party/reference-data)
set(reference_sources ${PROJECT_SOURCE_DIR}/data/reference-sources.json)
set(reference_dir ${PROJECT_BINARY_DIR}/generated/reference)
set(reference_outputs ${reference_dir}/station-catalog.json ${reference_dir}/vehicle-studies.json)
set(reference_module ${PROJECT_SOURCE_DIR}/ui/reference-sources.js)
add_custom_command(
  OUTPUT ${reference_outputs} ${reference_module}
  COMMAND ${OHMBROOK_PYTHON} ${PROJECT_SOURCE_DIR}/tools/make-reference-data.py ${reference_data}
          ${reference_sources} ${reference_dir} ${reference_module}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/make-reference-data.py ${reference_sources}
          ${reference_data}/catalog.json ${reference_data}/studies.json ${reference_data}/PROVENANCE.md
  COMMENT "Checking and building in the station catalogue and the vehicle studies"
  VERBATIM)
add_custom_target(ohmbrook_reference_data DEPENDS ${reference_outputs} ${reference_module})

set(reference_cpp ${PROJECT_BINARY_DIR}/generated/reference_assets.cpp)
file(GENERATE OUTPUT ${reference_cpp} CONTENT "// Generated at build time by cmake/reference.cmake.
#include \"desktop/reference_assets.h\"
__asm__(\".section .rodata\\n.balign 16\\n.global ohmbrook_catalog\\nohmbrook_catalog:\\n.incbin \\\"${reference_dir}/station-catalog.json\\\"\\n.global ohmbrook_catalog_end\\nohmbrook_catalog_end:\\n.byte 0\\n.previous\\n\");
__asm__(\".section .rodata\\n.balign 16\\n.global ohmbrook_studies\\nohmbrook_studies:\\n.incbin \\\"${reference_dir}/vehicle-studies.json\\\"\\n.global ohmbrook_studies_end\\nohmbrook_studies_end:\\n.byte 0\\n.previous\\n\");
extern \"C\" const char ohmbrook_catalog[];
extern \"C\" const char ohmbrook_catalog_end[];
extern \"C\" const char ohmbrook_studies[];
extern \"C\" const char ohmbrook_studies_end[];
namespace ohmbrook::desktop {
std::string_view builtInCatalogText() {
  return {ohmbrook_catalog, static_cast<std::size_t>(ohmbrook_catalog_end - ohmbrook_catalog)};
}
std::string_view builtInStudiesText() {
  return {ohmbrook_studies, static_cast<std::size_t>(ohmbrook_studies_end - ohmbrook_studies)};
}
}  // namespace ohmbrook::desktop
")
set_source_files_properties(${reference_cpp} PROPERTIES OBJECT_DEPENDS "${reference_outputs}")
target_sources(ohmbrook_desktop PRIVATE ${reference_cpp})
add_dependencies(ohmbrook_desktop ohmbrook_reference_data)
