// The program's icon: the same image whether it is read on a thread of its
// own or there and then, when something draws it first.

#include <QIcon>
#include <QImage>
#include <gtest/gtest.h>

#include "app/look/programicon.h"
#include "tests/support/tempdir.h"

namespace {

class ProgramIcon : public ::testing::Test {
protected:
    void SetUp() override
    {
        Image = QImage(24, 16, QImage::Format_ARGB32);
        Image.fill(Qt::transparent);
        for (int x = 0; x < 24; ++x) Image.setPixelColor(x, x % 16, QColor(200, 30, 40));
        ASSERT_TRUE(Image.save(File, "PNG"));
    }

    // The icon's pixels at the image's own size.
    static QImage Shown(const QIcon& icon)
    {
        return icon.pixmap(QSize(24, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
    }

    testsupport::TTempDir Dir;
    QString File = QString::fromStdString(Dir.File("icon.png"));
    QImage Image;
};

TEST_F(ProgramIcon, ReadAsideOrThereAndThenItIsTheImage)
{
    for (const bool aside : {true, false}) {
        TProgramIcon program(File);
        const QIcon icon = program.Icon();
        if (aside) program.ReadAside();
        EXPECT_FALSE(icon.isNull()) << aside;
        EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(24, 16)}) << aside;
        EXPECT_EQ(Shown(icon), Image) << aside;
        // Asked again, or in a second copy, it is read no more.
        program.ReadAside();
        EXPECT_EQ(Shown(program.Icon()), Image) << aside;
    }
}

TEST_F(ProgramIcon, AMissingImageIsANullIcon)
{
    TProgramIcon program(File + QStringLiteral(".missing"));
    program.ReadAside();
    EXPECT_TRUE(program.Icon().isNull());
}

}  // namespace
