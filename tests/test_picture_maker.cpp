// The picture generator sets its words from the table in assets/texts and nowhere else: from the
// table it makes the committed pictures again, byte for byte, and with every word of the table
// emptied it draws nothing but the rules.

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <functional>
#include <string>
#include <vector>

#include "embedded_fonts.h"
#include "formula_library.h"
#include "introduction_page.h"
#include "jpeg_writer.h"
#include "picture_texts.h"
#include "star_cards.h"
#include "support/qt_environment.h"

namespace {

using namespace rvfit;

const auto* const Environment = ::testing::AddGlobalTestEnvironment(
    new testsupport::TQtEnvironment<QGuiApplication>("test_picture_maker", [](QGuiApplication&) { RegisterEmbeddedFonts(); }));

// The qualities the generator writes the two JPEGs with.
constexpr int IntroductionQuality = 90;
constexpr int CardQuality = 92;

QByteArray Committed(const QString& file)
{
    QFile in(QStringLiteral(RVFIT_SOURCE_DIR "/assets/pictures/") + file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The pixels that are not white, as "x,y" of the first and their count.
struct TInk {
    int Count = 0;
    QPoint First{-1, -1};
};
TInk InkOutside(const QImage& image, const std::function<bool(int, int)>& allowed)
{
    TInk ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255) && !allowed(x, y) && ink.Count++ == 0)
                ink.First = {x, y};
    return ink;
}

// By picture number, so that each case carries its card's name.
class StarCardPicture : public ::testing::TestWithParam<int> {
protected:
    static TStarCardPicture Picture()
    {
        for (const TStarCardPicture& picture : StarCardPictures())
            if (picture.ImageNumber == GetParam())
                return picture;
        return {};
    }
};

std::vector<int> PictureNumbers()
{
    std::vector<int> numbers;
    for (const TStarCardPicture& picture : StarCardPictures())
        numbers.push_back(picture.ImageNumber);
    return numbers;
}

TEST_P(StarCardPicture, SetFromTheTableEqualsTheCommittedPicture)
{
    const TStarCardPicture picture = Picture();
    const TStarCardText* text = FindStarCardText(picture.ImageNumber);
    ASSERT_NE(text, nullptr);
    const QImage made = RenderStarCard(picture, *text, StarCardCaptions());
    const QString file = QStringLiteral("image%1.%2").arg(picture.ImageNumber, 2, 10, QLatin1Char('0')).arg(picture.Jpeg ? "jpg" : "png");
    const QByteArray committed = Committed(file);
    ASSERT_FALSE(committed.isEmpty()) << file.toStdString();
    if (picture.Jpeg)
        EXPECT_TRUE(EncodeJpeg(made, CardQuality) == committed) << file.toStdString();
    else
        EXPECT_TRUE(made.convertToFormat(QImage::Format_RGB32) == QImage::fromData(committed).convertToFormat(QImage::Format_RGB32))
            << file.toStdString();
}

// Without words a card shows only its rule; so every word on it came from the table.
TEST_P(StarCardPicture, WithoutWordsShowsOnlyTheRule)
{
    const TStarCardPicture picture = Picture();
    TStarCardText blank = *FindStarCardText(picture.ImageNumber);
    static constexpr const char* NoSources[] = {"", ""};
    blank.Star = blank.Distance = blank.DistanceUnit = "";
    blank.Mass = blank.Radius = {"", "", true};
    blank.Inclination = "";
    blank.Sources = NoSources;
    TStarCardCaptions captions;
    for (const char** word : {&captions.Star, &captions.Distance, &captions.Mass, &captions.Radius, &captions.InclinationLines[0],
                              &captions.InclinationLines[1], &captions.Sources, &captions.MassSymbol, &captions.RadiusSymbol,
                              &captions.SolarSubscript, &captions.SymbolSeparator, &captions.InclinationSymbol,
                              &captions.DegreeSign, &captions.Unknown, &captions.Equals[0], &captions.Equals[1]})
        *word = "";
    blank.InclinationSpaced = false;
    const TInk ink = InkOutside(RenderStarCard(picture, blank, captions), [](int x, int) { return x == 246 || x == 247; });
    EXPECT_EQ(ink.Count, 0) << "first at " << ink.First.x() << "," << ink.First.y();
}

INSTANTIATE_TEST_SUITE_P(Cards, StarCardPicture, ::testing::ValuesIn(PictureNumbers()),
                         [](const ::testing::TestParamInfo<int>& param) { return "Image" + std::to_string(param.param); });

class IntroductionPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(Formulas.Load(QStringLiteral(RVFIT_SOURCE_DIR "/tools/assets/formulas"), FormulaBlue, Qt::black, &error))
            << error.toStdString();
    }
    TFormulaLibrary Formulas;
};

TEST_F(IntroductionPicture, SetFromTheTableEqualsTheCommittedPicture)
{
    QString error;
    const QImage page = RenderIntroductionPage(IntroductionText(), Formulas, &error);
    ASSERT_FALSE(page.isNull()) << error.toStdString();
    EXPECT_TRUE(EncodeJpeg(page, IntroductionQuality) == Committed(QStringLiteral("introduction.jpg")));
}

TEST_F(IntroductionPicture, WithoutWordsShowsOnlyTheRuleUnderTheTitle)
{
    QString error;
    const QImage page = RenderIntroductionPage({"", {}, {}}, Formulas, &error);
    ASSERT_FALSE(page.isNull()) << error.toStdString();
    const TInk ink = InkOutside(page, [](int, int y) { return y == 58 || y == 59; });
    EXPECT_EQ(ink.Count, 0) << "first at " << ink.First.x() << "," << ink.First.y();
}

} // namespace
