// Resource ids shared by the .rc file and the code that loads them.
#pragma once

#define IDI_APP 1
#define IDR_WINDOW_ICON_PNG 101
