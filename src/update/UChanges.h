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
    // Fills the list from what the configuration's bin/ holds for ip_address.
    void Load(const QString &project_folder, const QString &ip_address);
    const Sent_Changes &Changes() const { return changes_; }

    QListWidget *LB_Changes;

private:
    Sent_Changes changes_;
};
