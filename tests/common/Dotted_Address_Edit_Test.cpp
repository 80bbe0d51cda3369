#include "common/Dotted_Address_Edit.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string_view>

using namespace Qt::Literals::StringLiterals;

namespace {

// Two addresses one below the other, the dot of the first moving on into the second.
struct Two_Addresses
{
    Two_Addresses()
    {
        window.resize(300, 80);
        second.move(0, 40);
        first.Set_Next(&second);
        window.show();
    }
    void Type(std::string_view keys)
    {
        for (const char key : keys)
            QTest::keyClick(window.focusWidget(), key);
    }

    QWidget window;
    Dotted_Address_Edit first{60, 66, 21, &window};
    Dotted_Address_Edit second{60, 66, 21, &window};
};

} // namespace

TEST(Dotted_Address_Edit, Fields_And_Dots_Stand_In_One_Row)
{
    const Dotted_Address_Edit address(41, 56, 21);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(address.Field(k)->geometry(), QRect(56 * k, 0, 41, 21));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(address.Dot(k)->text(), u"."_s);
        EXPECT_EQ(address.Dot(k)->geometry(), QRect(56 * k + 41, 0, 15, 21));
    }
    EXPECT_EQ(address.size(), QSize(209, 21));
}

TEST(Dotted_Address_Edit, The_Dot_Moves_On_And_Is_Never_Typed)
{
    Two_Addresses a;
    a.first.Field(0)->setFocus();
    // Typed as one address, the dots step through the fields and on into the next address.
    a.Type("192.168.0.5.255.255");
    EXPECT_EQ(a.first.Text(), u"192.168.0.5"_s);
    EXPECT_EQ(a.second.Text(), u"255.255.."_s);
    EXPECT_EQ(a.window.focusWidget(), a.second.Field(1));

    // A dot in a field that holds text moves on without touching either field.
    a.first.Field(1)->setFocus();
    a.Type(".");
    EXPECT_EQ(a.window.focusWidget(), a.first.Field(2));
    EXPECT_EQ(a.first.Text(), u"192.168.0.5"_s);

    // In the last field of the last address the dot is only swallowed.
    a.second.Field(3)->setFocus();
    a.Type("7.");
    EXPECT_EQ(a.second.Field(3)->text(), u"7"_s);
    EXPECT_EQ(a.window.focusWidget(), a.second.Field(3));

    // Other keys are not filtered.
    a.Type("x,");
    EXPECT_EQ(a.second.Field(3)->text(), u"7x,"_s);
}

TEST(Dotted_Address_Edit, A_Next_Address_That_Cannot_Take_The_Focus_Swallows_The_Dot)
{
    Two_Addresses a;
    for (const bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "disabled");
        a.second.setVisible(!hide);
        a.second.setEnabled(hide);
        a.first.Field(3)->setFocus();
        a.Type(".");
        EXPECT_EQ(a.window.focusWidget(), a.first.Field(3));
        EXPECT_EQ(a.first.Field(3)->text(), QString());
    }
}

TEST(Dotted_Address_Edit, Takes_A_Valid_Address_As_Written_And_Leaves_Anything_Else)
{
    Dotted_Address_Edit address(41, 56, 21);
    EXPECT_TRUE(address.Set_Address(u" 10 . 0 . 00 . 7 "_s));
    EXPECT_EQ(address.Text(), u"10.0.00.7"_s);
    for (const QString &bad : {QString(), u"10.0.0"_s, u"10.0.0.256"_s, u"10.0.0.1.1"_s}) {
        EXPECT_FALSE(address.Set_Address(bad)) << bad.toStdString();
        EXPECT_EQ(address.Text(), u"10.0.00.7"_s);
    }
    address.Set_Hints({u"a"_s, u"b"_s, u"c"_s, u"d"_s});
    EXPECT_EQ(address.Field(2)->toolTip(), u"c"_s);
}
