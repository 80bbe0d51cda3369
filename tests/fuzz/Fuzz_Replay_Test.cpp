#include "Fuzz_Check.h"
#include "Fuzz_Targets.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

void Record_Failure(const std::string &what)
{
    ADD_FAILURE() << what;
}

// Each fixture is an input that once broke a rule of its target; the rules must hold for it now.
TEST(Fuzz_Replay, Every_Input_The_Fuzzers_Found_Keeps_Its_Rules)
{
    Set_Fuzz_Fault_Handler(Record_Failure);
    int replayed = 0;
    for (const Fuzz_Target &target : Fuzz_Targets) {
        const QDir folder(QStringLiteral(TESSERA_TEST_DATA "/fuzz/") + QString::fromLatin1(target.Name));
        for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            const QByteArray input = file.readAll();
            SCOPED_TRACE(std::string(target.Name) + "/" + name.toStdString());
            target.Run(reinterpret_cast<const std::uint8_t *>(input.constData()), std::size_t(input.size()));
            ++replayed;
        }
    }
    Set_Fuzz_Fault_Handler(nullptr);
    EXPECT_GT(replayed, 0);
}

} // namespace
