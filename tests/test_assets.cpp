// The embedded pictures: every one decodes to the size the window lays it out with, the JPEGs
// through libjpeg, and damaged JPEG data ends in a clear message instead of an empty picture.

#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

#include "embedded_fonts.h"
#include "jpeg_decoder.h"
#include "pictures.h"
#include "support/qt_environment.h"

namespace {

using namespace rvfit;

const auto* const Environment = ::testing::AddGlobalTestEnvironment(
    new testsupport::TQtEnvironment<QGuiApplication>("test_assets", [](QGuiApplication&) { RegisterEmbeddedFonts(); }));

bool HasColour(const QImage& image, bool (*matches)(QColor))
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (matches(image.pixelColor(x, y))) {
                return true;
            }
        }
    }
    return false;
}

bool IsDark(QColor c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; }
bool IsRed(QColor c) { return c.red() > 150 && c.green() < 60 && c.blue() < 60; }
bool IsBlue(QColor c) { return c.blue() > 150 && c.red() < 80 && c.green() < 100; }
bool IsYellow(QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() < 80; }

// --- The star cards ------------------------------------------------------------------------

struct CardCase {
    int ImageNumber;
    int Height;
    bool Jpeg;
};

class StarCardTest : public ::testing::TestWithParam<CardCase> {};

TEST_P(StarCardTest, DecodesToItsLayoutSizeOnWhite)
{
    const CardCase card = GetParam();
    QString error;
    const QImage image = StarCard(card.ImageNumber, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(image.size(), QSize(445, card.Height));
    EXPECT_EQ(StarCardSize(card.ImageNumber), image.size());
    // libjpeg hands out 24-bit RGB; PNGs come back in Qt's own formats.
    EXPECT_EQ(image.format() == QImage::Format_RGB888, card.Jpeg);
    EXPECT_EQ(image.pixelColor(image.width() - 2, image.height() - 2), QColor(Qt::white));
    EXPECT_TRUE(HasColour(image, IsDark)) << "card without text";
}

INSTANTIATE_TEST_SUITE_P(AllCards, StarCardTest,
                         ::testing::Values(CardCase{2, 159, false}, CardCase{3, 159, false}, CardCase{4, 159, false},
                                           CardCase{5, 159, false}, CardCase{6, 159, false}, CardCase{8, 158, false},
                                           CardCase{9, 160, true}, CardCase{10, 159, false}, CardCase{11, 160, false},
                                           CardCase{12, 160, false}, CardCase{13, 160, false}, CardCase{14, 160, false}),
                         [](const auto& testCase) { return "Image" + std::to_string(testCase.param.ImageNumber); });

TEST(StarCards, NumbersOutsideTheTwelveCardsHaveNoPicture)
{
    for (const int number : {0, 1, 7, 15, -2}) {
        EXPECT_TRUE(StarCard(number).isNull()) << number;
        EXPECT_TRUE(StarCardSize(number).isEmpty()) << number;
    }
    EXPECT_EQ(StarCardNumbers.size(), 12u);
}

// --- The introduction page, the icon and the credit line -----------------------------------

TEST(IntroductionPage, DecodesThroughLibjpegToTheFullPage)
{
    QString error;
    const QImage page = IntroductionPage(&error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(page.size(), QSize(1000, 650));
    EXPECT_EQ(page.format(), QImage::Format_RGB888);
    EXPECT_EQ(page.pixelColor(3, 3), QColor(Qt::white));
    EXPECT_TRUE(HasColour(page, IsDark)) << "no text";
    EXPECT_TRUE(HasColour(page, IsBlue)) << "no blue formulas";
}

TEST(ProgramIcon, Is32By32WithAtMost256Colours)
{
    const QImage icon = ProgramIconImage();
    ASSERT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(icon.format(), QImage::Format_Indexed8);
    EXPECT_LE(icon.colorCount(), 256);
    EXPECT_TRUE(IsDark(icon.pixelColor(31, 0))) << "ground should be near black";
    EXPECT_TRUE(HasColour(icon, IsYellow)) << "no yellow wave";
    EXPECT_FALSE(ProgramIcon().isNull());
}

TEST(CreditLine, NamesTheProgramAndFitsItsLabel)
{
    const QString line = CreditLine();
    EXPECT_TRUE(line.startsWith(QLatin1String("rvfit"))) << line.toStdString();
    // The label under the introduction page is 224 px wide, in the window's 8 pt (11 px) font.
    QFont font(SansFamily());
    font.setPixelSize(11);
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(line), 224) << line.toStdString();
}

// --- Damaged JPEG data ---------------------------------------------------------------------

QByteArray EmbeddedJpeg()
{
    QFile file(QStringLiteral(":/pictures/image09.jpg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct CorruptCase {
    const char* Name;
    QByteArray (*Damage)(const QByteArray& good);
};

class CorruptJpegTest : public ::testing::TestWithParam<CorruptCase> {
protected:
    void SetUp() override { ASSERT_GT(Good.size(), 1000); }
    QByteArray Bad() const { return GetParam().Damage(Good); }
    const QByteArray Good = EmbeddedJpeg();
};

TEST_P(CorruptJpegTest, DecoderReportsLibjpegsReason)
{
    QString error;
    EXPECT_TRUE(DecodeJpeg(Bad(), &error).isNull());
    EXPECT_TRUE(error.contains(QLatin1String("libjpeg: "))) << error.toStdString();
    EXPECT_GT(error.size(), QStringLiteral("Das JPEG-Bild ist beschädigt (libjpeg: )").size()) << "reason missing";
}

TEST_P(CorruptJpegTest, PictureStatesTheFaultInsteadOfStayingBlank)
{
    QString error;
    const QImage picture = DecodeJpegPicture(Bad(), QSize(445, 160), &error);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(picture.size(), QSize(445, 160));
    EXPECT_TRUE(HasColour(picture, IsRed)) << "the message is not drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Damages, CorruptJpegTest,
    ::testing::Values(CorruptCase{"Empty", [](const QByteArray&) { return QByteArray(); }},
                      CorruptCase{"NotAJpeg", [](const QByteArray&) { return QByteArray("\x89PNG\r\n\x1a\n0000", 12); }},
                      CorruptCase{"CutInTheHeader", [](const QByteArray& good) { return good.left(120); }},
                      CorruptCase{"CutInTheImageData", [](const QByteArray& good) { return good.left(good.size() / 2); }},
                      CorruptCase{"MarkerInTheImageData",
                                  [](const QByteArray& good) {
                                      QByteArray bad = good;
                                      bad.replace(bad.size() / 2, 2, QByteArray("\xFF\xD9", 2));
                                      return bad;
                                  }}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST(DecodeJpegPicture, WrongSizeIsAFaultToo)
{
    QString error;
    const QImage picture = DecodeJpegPicture(EmbeddedJpeg(), QSize(1000, 650), &error);
    EXPECT_TRUE(error.contains(QStringLiteral("445 × 160"))) << error.toStdString();
    EXPECT_EQ(picture.size(), QSize(1000, 650));
}

TEST(DecodeJpegPicture, GoodDataPassesUnchanged)
{
    QString error;
    const QImage picture = DecodeJpegPicture(EmbeddedJpeg(), QSize(445, 160), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(picture, DecodeJpeg(EmbeddedJpeg()));
}

} // namespace
