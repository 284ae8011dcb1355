# ui/schema-validators.js is committed (the page runs from plain files) and made again here
# whenever the schemas, the error frame rules, the generator or the locked npm packages change.
# Without node or the npm packages the committed module is embedded as it is; the page tests
# compare it with a fresh generation.
find_program(NODE node)
set(schema_module ${PROJECT_SOURCE_DIR}/ui/schema-validators.js)
set(schema_package ${PROJECT_SOURCE_DIR}/node_modules/ocpp-rpc/lib/schemas)
if(NODE AND EXISTS ${schema_package}/ocpp1_6.json AND EXISTS ${PROJECT_SOURCE_DIR}/node_modules/ajv-formats
   AND EXISTS ${PROJECT_SOURCE_DIR}/node_modules/.package-lock.json)
  add_custom_command(
    OUTPUT ${schema_module}
    COMMAND ${NODE} ${PROJECT_SOURCE_DIR}/tools/make-schemas.mjs ${schema_module}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/make-schemas.mjs
            ${PROJECT_SOURCE_DIR}/tools/schemas/rpc-errors.json
            ${schema_package}/ocpp1_6.json ${schema_package}/ocpp2_0_1.json ${schema_package}/ocpp2_1.json
            ${PROJECT_SOURCE_DIR}/node_modules/.package-lock.json
    COMMENT "Compiling the OCPP JSON schemas into ui/schema-validators.js"
    VERBATIM)
  add_custom_target(ohmbrook_schemas DEPENDS ${schema_module})
else()
  message(STATUS "node or the npm packages missing: ui/schema-validators.js is used as committed")
endif()
