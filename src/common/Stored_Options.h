#pragma once

#include "common/Product_Identity.h"

#include <QString>

// The options remembered in Tessera.xml. The defaults here are the only ones: a missing settings
// file, a missing element and the start-up all take them from this struct.
struct Stored_Options
{
    QString Last_IP_Address = Product::Default_IP_Address;
    QString Language_Name = Product::Default_Language;
    bool Enable_Internet = false;
    bool Enable_Update = false;
    bool Enable_Jump_Field_Tables = false;
    bool Double_Click_Auto_Size = false;

    // The version check runs only when the user allowed both the internet and the update check.
    bool Version_Check_Wanted() const { return Enable_Internet && Enable_Update; }
};

// The choices of the update dialog, kept for the run only.
struct Update_Choices
{
    bool Update_Read_Back = true;
    int Update_Option_Index = 0;
};
