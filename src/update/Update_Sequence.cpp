#include "update/Update_Sequence.h"

#include "platform/Clock.h"
#include "platform/Process.h"
#include "update/Sent_Image.h"

#include <QDateTime>

#include <QDir>

namespace {

// The tool's wait polls every 10 ms; between the polls the window may paint.
class Waiting_Clock final : public Clock
{
public:
    Waiting_Clock(Clock &inner, const std::function<void()> &while_waiting)
        : inner_(inner), while_waiting_(while_waiting)
    {
    }
    qint64 Now_Ms() override { return inner_.Now_Ms(); }
    void Sleep_Ms(int ms) override
    {
        inner_.Sleep_Ms(ms);
        if (while_waiting_)
            while_waiting_();
    }

private:
    Clock &inner_;
    const std::function<void()> &while_waiting_;
};

Update_Result Failure(Update_Result::Kind kind, const QString &text)
{
    Update_Result result;
    result.Result = kind;
    result.Text = text;
    return result;
}

} // namespace

Update_Sequence::Update_Sequence(const Page_Context &context, Icmp_Echo &echo, Program_Starter &starter)
    : context_(context), starter_(starter), check_(echo, context.Clock_Source)
{
}

Update_Result Update_Sequence::Run(const Update_Request &request)
{
    Update_Result result;
    if (!Check_Device(request.IP_Address, result))
        return result;
    Remember_Choices(request);
    if (!Write_Control_File(request, result))
        return result;
    handed_ = Image_Handed(request);
    handed_to_ = request.IP_Address;
    if (!Start_Tool(result))
        return result;
    After_Tool(result);
    return result;
}

void Update_Sequence::Begin(Stage stage)
{
    if (Stage_Begins)
        Stage_Begins(stage);
}

bool Update_Sequence::Send_Ping(const QString &host)
{
    return check_.Send_Ping(host, While_Waiting);
}

bool Update_Sequence::Check_Device(const QString &host, Update_Result &result)
{
    Begin(Stage::Checking_Device);
    if (Send_Ping(host))
        return true;
    if (check_.ping_res == Reachability_Check::Not_Answered)
        result = Failure(Update_Result::Kind::Device_Not_Found, context_.Texts[836]);
    else
        result = Failure(Update_Result::Kind::Check_Failed, Check_Error_Text());
    return false;
}

QString Update_Sequence::Check_Error_Text() const
{
    const UI_Texts &t = context_.Texts;
    if (!check_.Ended_By_Error())
        return t[837];
    const Echo_Outcome &error = check_.Error();
    QString why;
    switch (error.Result) {
    case Echo_Outcome::Kind::Bad_Address:
        why = t[844];
        break;
    case Echo_Outcome::Kind::No_Socket:
        why = t[843] + error.Reason;
        break;
    default:
        why = t[845] + error.Reason;
        break;
    }
    return t[837] + u'\n' + why;
}

// Only an answered device makes the address and the choices the ones of the next opening.
void Update_Sequence::Remember_Choices(const Update_Request &request)
{
    context_.Options.Last_IP_Address = request.IP_Address;
    context_.Update.Update_Option_Index = request.Update_Option;
    context_.Update.Update_Read_Back = request.Read_Back;
}

bool Update_Sequence::Write_Control_File(const Update_Request &request, Update_Result &result)
{
    const Program_Folders &folders = context_.Folders;
    const QString reason = Compile_XML_Parameter(request, folders.Program_Folder, folders.Master_Folder,
                                                 context_.Configuration.Project_Folder);
    if (reason.isEmpty())
        return true;
    result = Failure(Update_Result::Kind::Control_File_Not_Written,
                     context_.Texts[838] + QDir::toNativeSeparators(Control_File_Path(folders.Program_Folder)) + u'\n' +
                         reason);
    return false;
}

bool Update_Sequence::Start_Tool(Update_Result &result)
{
    Begin(Stage::Waiting_For_Tool);
    Waiting_Clock clock(context_.Clock_Source, While_Waiting);
    const QString program_folder = context_.Folders.Program_Folder;
    const Tool_Run run = Run_Update_Tool(program_folder, starter_, clock);
    if (run.Outcome != Start_Outcome::Not_Started) {
        result.Tool = run;
        return true;
    }
    const UI_Texts &t = context_.Texts;
    QString why;
    switch (run.Problem) {
    case Tool_Problem::Missing:
        why = t[840];
        break;
    case Tool_Problem::Not_A_File:
        why = t[848];
        break;
    case Tool_Problem::Not_Executable:
        why = t[841];
        break;
    default:
        why = t[842];
        break;
    }
    result = Failure(Update_Result::Kind::Tool_Not_Started, t[839] + Update_Tool_Path(program_folder) + u'\n' + why);
    result.Tool = run;
    return false;
}

void Update_Sequence::After_Tool(Update_Result &result)
{
    // The tool shows the details of a failed transfer itself; a code other than 0 must not look
    // like a success here.
    if (result.Tool.Outcome == Start_Outcome::Ended && result.Tool.Exit_Code.value_or(0) != 0) {
        QString text = context_.Texts[995];
        const qsizetype place = text.indexOf(QLatin1String("%d"));
        if (place >= 0)
            text.replace(place, 2, QString::number(*result.Tool.Exit_Code));
        const Tool_Run run = result.Tool;
        result = Failure(Update_Result::Kind::Tool_Failed, text);
        result.Tool = run;
    }
    // The image handed over is kept as the one last sent, unless the tool said it failed: the
    // next "Changes…" then compares with what the gateway holds. Not keeping it loses nothing the
    // update needs, so a failure here is not the update's.
    if (result.Done() && !handed_.isEmpty())
        Keep_Sent_Image(context_.Configuration.Project_Folder, handed_, handed_to_, QDateTime::currentDateTimeUtc());
    handed_.clear();
}

QByteArray Update_Sequence::Image_Handed(const Update_Request &request) const
{
    if (request.Update_Option != 0 && request.Update_Option != 2)
        return {};
    // The tool reads the file the control file names; what it holds now is what goes.
    return Read_Small_File(Active_Configuration::Image_File_In(context_.Configuration.Project_Folder), 1 << 20)
        .value_or(QByteArray());
}
