#pragma once
// The Tervalon IO 2400 page's settings dialog: its own dialog writes the
// selected devices by SNMP SET and tells the page its two level columns.
#include "platform/core/WinTypes.h"

class CListViewPage;
class CViewEx;

// Opens the settings dialog for the view's selected rows, told to notify `page`.
void RunTervalonIO2400Parameter(CListViewPage &page, CViewEx &view);
// WM_USER+5 from that dialog (wParam its column parameters): its temperature
// and humidity levels to the view.
void ApplyTervalonIO2400Parameter(CViewEx &view, WPARAM parameters);
