/*
 * Writes the given bytes into a subfolder of the scratch folder and compiles them as the one
 * source that is set. The name chooses the source: ParGen.xml and DALI_Access.xml have their own,
 * and any other name is taken as DALI2_Access.
 */
#include "Fuzz_Page_OK.h"

#include "Fuzz_Check.h"

#include <QDir>

Compiled Compile_One_File(const QString &name, const QByteArray &bytes, const QString &subfolder)
{
    static Image_Compiler compiler;
    const QString folder = Fuzz_Scratch_Folder() + u'/' + subfolder;
    QDir().mkpath(folder);
    const QString path = Fuzz_Write_Scratch(subfolder + u'/' + name, bytes);
    Image_Sources sources;
    if (name == QLatin1String("ParGen.xml"))
        sources.ParGen = path;
    else if (name == QLatin1String("DALI_Access.xml"))
        sources.DALI_Access = path;
    else
        sources.DALI2_Access = path;
    Compiled compiled;
    compiled.Error = compiler.Compile_Image(sources);
    // The compiler is shared by all calls, so the result takes its own image and stays valid after
    // the next one.
    compiled.Image = compiler.Image();
    return compiled;
}
