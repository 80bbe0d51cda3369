/*
 * Holds the handler that receives each broken rule and the scratch folder that turns fuzz input
 * into files. The handler is one for the process and aborts until another is set. A configuration
 * input writes or removes all four files, so none is left over from the input before.
 */
#include "Fuzz_Check.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

void Abort_On_Fault(const std::string &what)
{
    std::fprintf(stderr, "fuzz rule broken: %s\n", what.c_str());
    std::abort();
}

Fuzz_Fault_Handler Handler = Abort_On_Fault;

} // namespace

void Set_Fuzz_Fault_Handler(Fuzz_Fault_Handler handler)
{
    Handler = handler ? handler : Abort_On_Fault;
}

void Fuzz_Fault(const std::string &what)
{
    Handler(what);
}

QString Fuzz_Scratch_Folder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tessera-fuzz-XXXXXX"));
    return folder.path();
}

QString Fuzz_Write_Scratch(const QString &name, const QByteArray &bytes)
{
    const QString path = Fuzz_Scratch_Folder() + u'/' + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

void Fuzz_Write_Configuration(const std::uint8_t *data, std::size_t size)
{
    static const QString names[4] = {QStringLiteral("ParGen.xml"), QStringLiteral("DALI_Access.xml"),
                                     QStringLiteral("DALI2_Access.xml"), QStringLiteral("ModbusTCPM_SetAccess.xml")};
    // The bytes "A", zero, zero, "B" give the parts "A", "" and "B": the first and third files are
    // written, the second and fourth removed.
    const QList<QByteArray> parts = Fuzz_Bytes(data, size).split('\0');
    for (int i = 0; i < 4; ++i) {
        if (i < parts.size() && !parts[i].isEmpty())
            Fuzz_Write_Scratch(names[i], parts[i]);
        else
            QFile::remove(Fuzz_Scratch_Folder() + u'/' + names[i]);
    }
}
