#pragma once

#include "pages/communication/Par_Gen_File.h"

#include <QString>

class UI_Texts;

// The outcome of the checks before a save: the first failing check's message, or none.
struct Par_Gen_Check
{
    int Message = 0;                            // UI text index; 0 when every check passed
    QString Text;                               // the message as the error box shows it
    Par_Gen::Field Field = Par_Gen::Field_Count; // the field to correct

    bool Passed() const { return Message == 0; }
};

// The checks of the communication page in their fixed order: address, mask, the gateway only
// while it is enabled, the two Modbus time-outs, the console port, the DALI time-out only while
// switch-off is on. A text that is not an integer reads as -1, so an empty field fails.
Par_Gen_Check Controllo_Dati(const Par_Gen_Values &values, const UI_Texts &texts);
