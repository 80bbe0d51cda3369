// The check of a whole configuration and the compile agree: every stop of the compile is an
// error of the check with the same message, and a configuration the check finds no error in
// compiles. The input is split at zero bytes into the four files, as for the compile target.
#include "Fuzz_Check.h"
#include "Fuzz_Targets.h"

#include "config/Configuration_Check.h"
#include "image/Image_Compiler.h"
#include "language/UI_Texts.h"

void Fuzz_Check_Compile(const std::uint8_t *data, std::size_t size)
{
    Fuzz_Write_Configuration(data, size);
    static Image_Compiler compiler;
    const QString stop = compiler.Compile_Image(Image_Sources::In_Folder(Fuzz_Scratch_Folder()));
    static const UI_Texts texts;
    const Config::Problems problems = Config::Check_Folder(Fuzz_Scratch_Folder(), texts, '.');

    bool any_error = false;
    bool stop_listed = false;
    for (const Config::Problem &problem : problems) {
        if (problem.Level != Config::Severity::Error)
            continue;
        any_error = true;
        stop_listed = stop_listed || problem.Message == stop;
    }
    if (!stop.isEmpty())
        FUZZ_CHECK(stop_listed, "the compile stops, and the check has no error with its message: " + Fuzz_Text(stop));
    if (!any_error)
        FUZZ_CHECK(stop.isEmpty(), "the check finds no error, and the compile stops: " + Fuzz_Text(stop));
}
