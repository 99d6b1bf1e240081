#include "shell/app_context.h"

AppContext& app() {
    static AppContext context;
    return context;
}
