# sarv_add_tables(target files...)
# Generates the static property table header of each table file (tools/sarv_table_gen.py) at build time
# and puts the headers on the target's include path as <stem>.table.h. The rules of a custom command belong
# to the folder that made it, so a call from another folder than the target's adds a target there that
# generates the headers and makes the target wait for it.
set(SARV_TABLE_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/sarv_table_gen.py CACHE INTERNAL "")

function(sarv_add_tables target)
    # Found here: the function runs in the caller's folder, where another folder's findings are not seen.
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(_dir ${CMAKE_CURRENT_BINARY_DIR}/sarv_tables)
    file(MAKE_DIRECTORY ${_dir})
    set(_headers "")
    foreach(input IN LISTS ARGN)
        get_filename_component(_abs ${input} ABSOLUTE)
        get_filename_component(_stem ${input} NAME_WE)
        set(_out ${_dir}/${_stem}.table.h)
        add_custom_command(OUTPUT ${_out}
            COMMAND ${Python3_EXECUTABLE} ${SARV_TABLE_GENERATOR} ${_abs} ${_out}
            DEPENDS ${_abs} ${SARV_TABLE_GENERATOR}
            COMMENT "Generating the property table ${_stem}"
            VERBATIM)
        list(APPEND _headers ${_out})
    endforeach()
    target_sources(${target} PRIVATE ${_headers})
    target_include_directories(${target} PUBLIC ${_dir})
    get_target_property(_target_dir ${target} SOURCE_DIR)
    if(NOT _target_dir STREQUAL CMAKE_CURRENT_SOURCE_DIR)
        file(RELATIVE_PATH _id ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
        string(MAKE_C_IDENTIFIER "${_id}" _id)
        add_custom_target(${target}_tables_${_id} DEPENDS ${_headers})
        add_dependencies(${target} ${target}_tables_${_id})
    endif()
endfunction()

# sarv_add_attribute_bindings(target file)
# Generates the attribute-binding records of a records file (tools/attribute_binding_gen.py) as
# <stem>.h beside the property table headers; the local names are checked against core/local_name_ids.h.
set(SARV_BINDING_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/attribute_binding_gen.py CACHE INTERNAL "")

function(sarv_add_attribute_bindings target input)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(_dir ${CMAKE_CURRENT_BINARY_DIR}/sarv_tables)
    file(MAKE_DIRECTORY ${_dir})
    get_filename_component(_abs ${input} ABSOLUTE)
    get_filename_component(_stem ${input} NAME_WE)
    set(_names ${PROJECT_SOURCE_DIR}/core/local_name_ids.h)
    set(_out ${_dir}/${_stem}.h)
    add_custom_command(OUTPUT ${_out}
        COMMAND ${Python3_EXECUTABLE} ${SARV_BINDING_GENERATOR} --names ${_names} ${_abs} ${_out}
        DEPENDS ${_abs} ${_names} ${SARV_BINDING_GENERATOR}
        COMMENT "Generating the attribute bindings ${_stem}"
        VERBATIM)
    target_sources(${target} PRIVATE ${_out})
    target_include_directories(${target} PUBLIC ${_dir})
    get_target_property(_target_dir ${target} SOURCE_DIR)
    if(NOT _target_dir STREQUAL CMAKE_CURRENT_SOURCE_DIR)
        file(RELATIVE_PATH _id ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
        string(MAKE_C_IDENTIFIER "${_id}" _id)
        add_custom_target(${target}_bindings_${_id}_${_stem} DEPENDS ${_out})
        add_dependencies(${target} ${target}_bindings_${_id}_${_stem})
    endif()
endfunction()
