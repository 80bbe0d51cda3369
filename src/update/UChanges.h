#pragma once

#include "common/Modal_Page.h"
#include "update/Sent_Image.h"

class QListWidget;

// The update dialog's "Changes…": a read-only list of what the image about to be sent changes on
// the gateway against the one last sent to the same address, or the word that none was sent
// there before. OK, Escape and the close box close it.
class TFChanges : public Modal_Page
{
    Q_OBJECT
public:
    explicit TFChanges(const Page_Context &context, QWidget *parent = nullptr);

    void Set_Lang();
    // Shows changes: their description above the list, their lines in it.
    void Show_Changes(const Sent_Changes &changes);
    const Sent_Changes &Changes() const { return changes_; }

    QListWidget *LB_Changes;

private:
    Sent_Changes changes_;
};
