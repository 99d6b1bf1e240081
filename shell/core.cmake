# Program values, settings file and the shared file dialog (used by the views);
# start window, main window, welcome window and About box (the program itself).
list(APPEND SHELL_SOURCES
    common_dialog.cpp common_dialog.h
    settings_file.cpp settings_file.h
)
