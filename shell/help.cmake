# The help viewer and the What's This help that every view's controls use.
list(APPEND SHELL_SOURCES
    help_viewer.cpp help_viewer.h
    whats_this.cpp whats_this.h
)
