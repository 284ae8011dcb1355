# The recordings generator behind scripts/make-recordings.
add_executable(lab_record ${PROJECT_SOURCE_DIR}/scripts/lab_record.cpp)
ohmbrook_warnings(lab_record)
target_link_libraries(lab_record PRIVATE ohmbrook_lab)
