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

// Each fixture is an input that once broke a rule of its target, or one that takes the target
// through a path of its own; the rules must hold for it now. A target without inputs checks
// nothing, so every target must have a folder with at least one input, and every input of it
// must be replayed.
TEST(Fuzz_Replay, Every_Input_The_Fuzzers_Found_Keeps_Its_Rules)
{
    Set_Fuzz_Fault_Handler(Record_Failure);
    for (const Fuzz_Target &target : Fuzz_Targets) {
        const QDir folder(QStringLiteral(TESSERA_TEST_DATA "/fuzz/") + QString::fromLatin1(target.Name));
        const QStringList names = folder.entryList(QDir::Files, QDir::Name);
        EXPECT_FALSE(names.isEmpty()) << "no inputs for the target " << target.Name << " in "
                                      << folder.path().toStdString();
        qsizetype replayed = 0;
        for (const QString &name : names) {
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                ADD_FAILURE() << target.Name << "/" << name.toStdString() << " cannot be read";
                continue;
            }
            const QByteArray input = file.readAll();
            SCOPED_TRACE(std::string(target.Name) + "/" + name.toStdString());
            target.Run(reinterpret_cast<const std::uint8_t *>(input.constData()), std::size_t(input.size()));
            ++replayed;
        }
        EXPECT_EQ(replayed, names.size()) << target.Name;
    }
    Set_Fuzz_Fault_Handler(nullptr);
}

} // namespace
