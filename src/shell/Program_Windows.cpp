#include "shell/Program_Windows.h"

Program_Windows::Program_Windows(Runtime_State &state, Message_Boxes &boxes, Clock &clock,
                                 const QString &program_folder)
    : main_window_(state, boxes, clock, program_folder), new_project_(state, boxes, &main_window_),
      open_conf_(state, &main_window_)
{
    main_window_.Attach_New_Project(&new_project_);
    main_window_.Attach_Open_Configuration(&open_conf_);
}
