#pragma once

#include "common/Modal_Page.h"
#include "modbus/Modbus_Read_Test.h"

#include <memory>
#include <thread>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

// The result list of the read test: one line per rule with the request, the outcome, the values
// and the bytes the gateway would hold from Position on. The test runs on a worker thread, so
// the window keeps painting and Stop ends it at once; it only reads.
class TFModbus_Read_Test : public Modal_Page
{
    Q_OBJECT
public:
    explicit TFModbus_Read_Test(const Page_Context &context, QWidget *parent = nullptr);
    ~TFModbus_Read_Test() override;

    void Set_Lang();

    // Lists the rules and starts their test; a test still running is stopped first.
    void Start(const std::vector<Modbus_Slaves::Rule_Request> &rules,
               const Modbus_Slaves::Test_Timeouts &timeouts = {});
    bool Running() const { return running_; }
    void Btn_StopClick();

    const std::vector<Modbus_Slaves::Rule_Result> &Results() const { return results_; }

    enum Column { C_Rule, C_Request, C_Outcome, C_Values, C_Bytes, Column_Count };

    QLabel *L_Write_Note;
    QLabel *L_Count;
    QTreeWidget *LV_Results;
    QPushButton *Btn_Stop;

signals:
    void Test_Finished();

protected:
    void Btn_OKClick() override;
    bool Confirm_Cancel() override;

private:
    void Show_Result(std::size_t index, const Modbus_Slaves::Rule_Result &result);
    void Finish();
    void Update_Count();
    // Stops a running test and waits for its thread, which then ends at once.
    void End_Test();

    std::vector<Modbus_Slaves::Rule_Result> results_;
    std::unique_ptr<Modbus_Slaves::Read_Test> test_;
    std::thread worker_;
    int run_ = 0; // counts the runs: each result names the run it belongs to
    bool running_ = false;
    bool stopped_ = false;
};
