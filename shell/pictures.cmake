list(APPEND SHELL_SOURCES
    frm_dummy.cpp frm_dummy.h
    picture_model.cpp picture_model.h
    ${CMAKE_SOURCE_DIR}/assets/pictures/pictures.qrc
)
# The rendered model swing pictures. Their objects go straight onto the link line
# of every program that uses the shell, so the resources are never dropped from
# the static archive.
if(TARGET model_images)
    list(APPEND SHELL_LIBS $<TARGET_OBJECTS:model_images>)
endif()
