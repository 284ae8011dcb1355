# The recordings generator behind tools/make-recordings.
add_executable(lab_record ${PROJECT_SOURCE_DIR}/tools/lab_record.cpp)
ohmbrook_warnings(lab_record)
target_link_libraries(lab_record PRIVATE ohmbrook_lab)
