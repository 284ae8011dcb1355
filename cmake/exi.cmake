# The EXI grammar tables of the vehicle-side decoder, generated from the XSDs at build time.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(exi_schemas ${PROJECT_SOURCE_DIR}/third_party/v2g-xsd)
file(GLOB_RECURSE exi_schema_files CONFIGURE_DEPENDS ${exi_schemas}/*.xsd)
set(exi_tables ${PROJECT_BINARY_DIR}/generated/v2g_exi_tables.cpp)
add_custom_command(
  OUTPUT ${exi_tables}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/exi_grammar.py ${exi_schemas} ${exi_tables}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/exi_grammar.py ${exi_schema_files}
  COMMENT "Generating the EXI grammar tables"
  VERBATIM)
target_sources(ohmbrook_v2g PRIVATE ${exi_tables})
