#pragma once

#include "common/Modal_Page.h"
#include "common/UProblems_List.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QScrollArea;

// One rule's bytes in an area, with the hint its cells show.
struct Map_Span
{
    int First = 0;
    int Last = 0;
    QString Hint;
    Problem_Target Target;
};

// Bytes two rules or more fill, with the check's warning about them.
struct Map_Overlap
{
    int First = 0;
    int Last = 0;
    QString Message;
};

// One data area: its title, its size in bytes, the rules that fill it and where they overlap.
struct Map_Area
{
    QString Title;
    int Size = 0;
    QList<Map_Span> Spans;
    QList<Map_Overlap> Overlaps; // by first byte, apart from one another
};

// The areas drawn as rows of byte cells, each cell in the colour of the rule that fills it, a
// cell two rules fill hatched in the error colour. A cell's hint names its rules and their bytes,
// and the check's warning where they overlap; a click opens the first of them.
class Data_Map_Canvas : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Cells_Per_Row = 80;
    static constexpr int Cell = 12;
    static constexpr int Left = 44;

    explicit Data_Map_Canvas(QWidget *parent = nullptr);
    void Set_Areas(const QList<Map_Area> &areas);
    const QList<Map_Area> &Areas() const { return areas_; }

    // The area and byte under a point, false outside every cell.
    bool Byte_At(const QPoint &point, int &area, int &byte) const;
    // Where a byte's cell lies, for tests.
    QRect Cell_Rect(int area, int byte) const;
    // The spans that hold the byte, in row order.
    std::vector<int> Owners(int area, int byte) const;
    QString Hint_At(int area, int byte) const;
    // The span whose colour the byte's cell shows: the first in row order that holds it, -1 for none.
    int First_Owner(int area, int byte) const { return first_owner_[std::size_t(area)][std::size_t(byte)]; }
    // Whether the byte's cell is hatched as an overlap.
    bool Overlapped(int area, int byte) const { return overlap_[std::size_t(area)][std::size_t(byte)] >= 0; }

    std::function<void(const Problem_Target &)> Open_Target;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void Lay_Out();

    QList<Map_Area> areas_;
    std::vector<int> area_top_;                 // top of each area's title line
    std::vector<std::vector<int>> first_owner_; // per area and byte: first span, -1 for none
    std::vector<std::vector<int>> overlap_;     // per area and byte: its overlap, -1 for none
};

// "Map of the Data Areas": the canvas in a scroll area, with the note under it.
class TFData_Map : public Modal_Page
{
    Q_OBJECT
public:
    explicit TFData_Map(const Page_Context &context, QWidget *parent = nullptr);

    void Set_Lang();
    void Set_Areas(const QList<Map_Area> &areas);

    // Opening a rule closes the map first, so only one page stands open at a time.
    std::function<void(const Problem_Target &)> Open_Target;

    Data_Map_Canvas *Canvas;
    QScrollArea *SB_Map;
    QLabel *L_Note;
};
