#pragma once

#include "image/Image_Layout.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct Project_Files;
class Xml_File;
namespace Image::Compiling {
struct Read_Files;
}

// The four project files the image is built from.
struct Image_Sources
{
    QString ParGen;
    QString DALI_Access;
    QString DALI2_Access;
    QString ModbusTCPM_SetAccess;

    static Image_Sources From(const Project_Files &files);
    static Image_Sources In_Folder(const QString &project_folder);
};

// Builds the configuration image from the project files. The tables are reset at the start of
// every compilation, so an image depends on the files alone.
class Image_Compiler
{
public:
    Image_Compiler();
    ~Image_Compiler();
    Image_Compiler(const Image_Compiler &) = delete;
    Image_Compiler &operator=(const Image_Compiler &) = delete;

    // Returns an empty text when the image was built, else the one message that names the file,
    // the row and the attribute or element; the image is then empty. A missing file is no error.
    QString Compile_Image(const Image_Sources &sources);

    // Writes the image whole to the file (a failed write keeps the earlier file), creating the
    // file's folder when it is missing. Returns an empty text, else the reason.
    QString Write_Image(const QString &image_file) const;

    const QByteArray &Image() const { return image_; }
    const Image::Image_Tables &Tables() const { return *tables_; }

private:
    std::unique_ptr<Image::Image_Tables> tables_;
    std::unique_ptr<Xml_File> xml_;                       // each file is loaded into it in turn, its buffer kept
    std::unique_ptr<Image::Compiling::Read_Files> files_; // the files as data, their storage kept
    QByteArray image_;
};
