#include "embedded_fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace rvfit {

namespace {

QString RegisterFont(const QString& resource)
{
    const int id = QFontDatabase::addApplicationFont(resource);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

struct Families {
    QString Sans;
    QString Rounded;
};

const Families& EmbeddedFamilies()
{
    static const Families families = [] {
        Families f;
        f.Sans = RegisterFont(QStringLiteral(":/fonts/LiberationSans-Regular.ttf"));
        RegisterFont(QStringLiteral(":/fonts/LiberationSans-Bold.ttf"));
        f.Rounded = RegisterFont(QStringLiteral(":/fonts/Comfortaa-Bold.ttf"));
        return f;
    }();
    return families;
}

} // namespace

void RegisterEmbeddedFonts() { EmbeddedFamilies(); }
QString SansFamily() { return EmbeddedFamilies().Sans; }
QString RoundedFamily() { return EmbeddedFamilies().Rounded; }

} // namespace rvfit
