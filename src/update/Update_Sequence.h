#pragma once

#include "common/Page_Context.h"
#include "update/Control_File.h"
#include "update/Reachability_Check.h"
#include "update/Update_Tool.h"

#include <QString>

#include <functional>

class Icmp_Echo;
class Program_Starter;

// How an update ended, and what the user is told.
struct Update_Result
{
    enum class Kind {
        Done,                     // the tool ended with 0, or still runs at the time limit
        Device_Not_Found,         // the device did not answer the echo check
        Check_Failed,             // an error ended the check (no ICMP socket, not an address)
        Control_File_Not_Written, // the tool is not started
        Tool_Not_Started,
        Tool_Failed, // the tool ended with a code other than 0
    };
    Kind Result = Kind::Done;
    QString Text;  // the message; empty when done
    Tool_Run Tool; // what the tool did, once it was started

    bool Done() const { return Result == Kind::Done; }
    // An unanswered device is a warning; every other failure is an error.
    bool Is_Warning() const { return Result == Kind::Device_Not_Found; }
};

// The update behind "Execute Update Firmware", without a widget: the echo check; then, the device
// having answered, the address and the choices kept for the run, the control file, the tool's start
// and the wait for it, and what follows a tool that was started. The dialog drives it and shows
// its result; tests drive it alone with a fake echo client, a fake clock and a fake program start.
class Update_Sequence
{
public:
    enum class Stage { Checking_Device, Waiting_For_Tool };

    Update_Sequence(const Page_Context &context, Icmp_Echo &echo, Program_Starter &starter);

    // The window's part: Stage_Begins as each stage begins, While_Waiting in every pause of the
    // check and of the wait for the tool, so the window keeps painting.
    std::function<void(Stage)> Stage_Begins;
    std::function<void()> While_Waiting;

    Update_Result Run(const Update_Request &request);

    // The reachability check on its own.
    bool Send_Ping(const QString &host);
    const Reachability_Check &Check() const { return check_; }

private:
    bool Check_Device(const QString &host, Update_Result &result);
    void Remember_Choices(const Update_Request &request);
    bool Write_Control_File(const Update_Request &request, Update_Result &result);
    bool Start_Tool(Update_Result &result);
    // Runs once the tool was started, whether it ended or still runs at the limit: whatever
    // follows a tool that ran belongs here.
    void After_Tool(Update_Result &result);
    // The configuration image the control file names, as it stands when the tool starts; empty
    // when only the firmware goes.
    QByteArray Image_Handed(const Update_Request &request) const;

    void Begin(Stage stage);
    QString Check_Error_Text() const;

    const Page_Context context_;
    Program_Starter &starter_;
    Reachability_Check check_;
    QByteArray handed_;
    QString handed_to_;
};
