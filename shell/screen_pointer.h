#pragma once

// The screen-wide mouse pointer is a stack (the application's override
// cursor). Each holder takes off its own entry and no other, even when others
// were put on above it meanwhile, so a busy step inside What's This mode, or
// the mode inside a busy step, leaves the other's pointer as it was.

// Shows the busy pointer for as long as it lives.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    int id_;
};

