#pragma once
// Key presses reach the programs as WM_KEYDOWN and WM_CHAR: first through
// the thread's pre-translation (which may swallow them), then to the
// message map of the window that has the focus.
namespace framework {

void installKeyBridge();

} // namespace framework
