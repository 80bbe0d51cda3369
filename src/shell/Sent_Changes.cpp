/*
 * Compares the stored copy of the last sent image with the present image file and returns the
 * differences as lines with a summarising description. Each obstacle ends the work early with a
 * description of its own.
 */
#include "shell/Sent_Changes.h"

#include "common/Active_Configuration.h"
#include "image/Image_Diff.h"
#include "image/Image_Dump.h"
#include "language/UI_Texts.h"

#include <QDir>
#include <QLocale>

Sent_Changes Changes_Since_Sent(const QString &project_folder, const QString &ip_address, const UI_Texts &texts)
{
    Sent_Changes changes;
    const std::optional<Sent_Image> sent = Read_Sent_Image(project_folder);
    // Without a stored image, or with one sent to another address, there is nothing to compare.
    // Result then keeps its initial value and the image file is not read.
    if (!sent || !Same_IP_Address(sent->IP_Address, ip_address)) {
        changes.Description = texts[968].arg(ip_address);
        return changes;
    }
    const QString when = QLocale().toString(sent->Time.toLocalTime(), QLocale::ShortFormat);
    const QString image_file = Active_Configuration::Image_File_In(project_folder);
    QByteArray image;
    QString reason = Read_Image_File(image_file, image);
    Image_Diff::Differences differences;
    // Reading and comparing report failure through the same reason, so one test below covers both;
    // the comparison is skipped when reading failed.
    if (reason.isEmpty())
        differences = Image_Diff::Compare_Images(sent->Image, image, texts, reason);
    if (!reason.isEmpty()) {
        changes.Result = Sent_Changes::Kind::Not_Readable;
        changes.Description = QDir::toNativeSeparators(image_file) + QStringLiteral(": ") + reason;
        return changes;
    }
    for (const Image_Diff::Difference &d : differences)
        changes.Lines << d.Line;
    changes.Result = differences.isEmpty() ? Sent_Changes::Kind::Same : Sent_Changes::Kind::Changed;
    changes.Description = texts[differences.isEmpty() ? 969 : 967].arg(sent->IP_Address, when);
    return changes;
}
