#pragma once

// The screen-wide mouse pointer. Setting it replaces whatever was set before
// (it is not a stack), so one SetDefaultPointer ends any number of busy calls.
void SetBusyPointer();
void SetDefaultPointer();
bool IsBusyPointer();
