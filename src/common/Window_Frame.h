#pragma once

class QWidget;

// Every window of the program has a fixed client area, a title bar with a close box and opens
// centred on the screen. The main window keeps its minimise box so the installer can put it
// aside; dialogs have only the close box.
enum class Frame_Kind { Main_Window, Dialog };

void Fix_Window_Frame(QWidget &window, int client_width, int client_height, Frame_Kind kind);

// Moves the window so that its client area is centred on the screen it is on.
void Centre_On_Screen(QWidget &window);
