#pragma once

#include "update/Sent_Image.h"

class UI_Texts;

// The update dialog's changes: bin/bank.bin, the image about to be sent, against the image last
// sent to ip_address, in the words of the pages of texts.
Sent_Changes Changes_Since_Sent(const QString &project_folder, const QString &ip_address, const UI_Texts &texts);
