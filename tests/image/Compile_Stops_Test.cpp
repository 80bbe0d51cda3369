// The Modbus stops that the configuration lists without the compiler are the compiler's own.
#include "config/Modbus_Rules_File.h"
#include "image/Image_Compiler.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Config;

namespace {

// The stops listed without the compiler are the compiler's own, first one first.
TEST(Modbus_Compile_Stops, Are_The_Compilers_Messages)
{
    const QDir stops(QStringLiteral(TESSERA_TEST_DATA "/image/stop"));
    int compared = 0;
    for (const QString &name : stops.entryList({QStringLiteral("Modbus_*")}, QDir::Dirs)) {
        const QString folder = stops.filePath(name);
        Image_Compiler compiler;
        const QString message = compiler.Compile_Image(Image_Sources::In_Folder(folder));
        Modbus_Rules_Data data;
        const File_Report report = Read_Modbus_Rules(folder + QStringLiteral("/ModbusTCPM_SetAccess.xml"), data);
        const Problems problems = Modbus_Compile_Stops(data, report);
        ASSERT_FALSE(problems.isEmpty()) << name.toStdString();
        EXPECT_EQ(problems[0].Message, message) << name.toStdString();
        ++compared;
    }
    EXPECT_GE(compared, 20);
}

} // namespace
