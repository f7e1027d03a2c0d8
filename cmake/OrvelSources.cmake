# Each source folder adds every .cpp and .h it holds to the one library, so that
# adding a file never needs an edit of a shared list.
function(orvel_add_folder_sources)
    file(GLOB _sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    if(_sources)
        target_sources(orvel PRIVATE ${_sources})
    endif()
endfunction()

# Adds the sources of this folder and of every direct subfolder that has no CMakeLists.txt of its own;
# subfolders with one are added as subdirectories.
function(orvel_add_folder_tree)
    orvel_add_folder_sources()
    file(GLOB _children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(child IN LISTS _children)
        if(IS_DIRECTORY ${child})
            if(EXISTS ${child}/CMakeLists.txt)
                add_subdirectory(${child})
            else()
                file(GLOB _sub CONFIGURE_DEPENDS ${child}/*.cpp ${child}/*.h ${child}/*.qrc)
                if(_sub)
                    target_sources(orvel PRIVATE ${_sub})
                endif()
            endif()
        endif()
    endforeach()
endfunction()
