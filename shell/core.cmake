# Program values, settings file, shared file dialog and screen pointer (used by
# the views); start window, main window, welcome window and About box.
list(APPEND SHELL_SOURCES
    common_dialog.cpp common_dialog.h
    screen_pointer.cpp screen_pointer.h
    settings_file.cpp settings_file.h
)
list(APPEND SHELL_APP_SOURCES
    frm_mdi_golf.cpp frm_mdi_golf.h
    frm_splash.cpp frm_splash.h
    frm_start.cpp frm_start.h
    frm_welcome.cpp frm_welcome.h
)
