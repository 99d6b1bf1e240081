// Keeps the shell_app library non-empty while its windows are being added.
